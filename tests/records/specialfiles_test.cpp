// What a player may have put under a data file's name. A symbolic link is saved
// through and stays a link; the file's permission bits survive a save; a named
// pipe, a device or a directory reads as a missing file without waiting, and a
// save to it fails as for any unwritable file and leaves it as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "records/besttimes.h"
#include "records/replacefile.h"
#include "records/settings.h"
#include "records/upload.h"
#include "workdir.h"

namespace {

int failures = 0;
void countfailure() { failures++; }

struct DataFile {
    const char* label;
    const char* filename;
    std::function<void()> save;
    std::function<bool()> load;  // nullptr: the game never reads it
};
void PrintTo(const DataFile& f, std::ostream* os) { *os << f.label; }

const DataFile datafiles[] = {
    {"Settings", "Pixelsifter.ini", [] { savesettings(); }, [] { return loadsettings(); }},
    {"BestTimes", "hiscores.dat", [] { savehiscores(hiscore); }, [] { return loadhiscores(hiscore); }},
    {"LastUrl", "lasturl.txt", [] { saveurl("http://example/"); }, nullptr},
};

const char OLD[] = "the old file\r\n";

mode_t modeof(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// What listing() shows for exactly these names.
std::string only(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& name : names) joined += name + " ";
    return joined;
}

bool islink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Runs `step` in a child process that a pending alarm ends after five seconds,
// so that a step that waits for ever fails the test instead of hanging it.
// Returns the child's exit status, or 128 + the signal that ended it.
int withintime(const std::function<int()>& step) {
    pid_t child = fork();
    if (child == 0) {
        alarm(5);
        _exit(step());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class DataFiles : public WorkingDirectoryTest, public ::testing::WithParamInterface<DataFile> {
protected:
    void SetUp() override {
        WorkingDirectoryTest::SetUp();
        failures = 0;
        setbesttimesfailurehandler(countfailure);
    }
    void TearDown() override {
        setbesttimesfailurehandler(nullptr);
        WorkingDirectoryTest::TearDown();
    }
};

// How the link names its target: the save must land in the target in each case.
struct Link {
    const char* label;
    const char* target;  // what the link holds; "@" stands for the test's directory
    const char* file;    // the file the save must write, from the test's directory
};
const Link links[] = {
    {"Relative", "real/data", "real/data"},
    {"Absolute", "@/real/data", "real/data"},
    {"ThroughAnotherLink", "hop", "real/data"},  // "hop" links on to real/data
    {"RelativeInsideAnotherDirectory", "real/inner", "real/data"},  // real/inner -> data, inside real/
};

TEST_P(DataFiles, SaveThroughASymbolicLinkKeepsTheLinkAndTheMode) {
    const DataFile& f = GetParam();
    for (const Link& link : links) {
        SCOPED_TRACE(link.label);
        std::filesystem::remove_all("real");
        std::filesystem::remove("hop");
        std::filesystem::remove(f.filename);
        ASSERT_EQ(mkdir("real", 0700), 0);
        writefile("real/data", OLD);
        ASSERT_EQ(chmod("real/data", 0600), 0);
        ASSERT_EQ(symlink("real/data", "hop"), 0);
        ASSERT_EQ(symlink("data", "real/inner"), 0);
        std::string target = link.target;
        if (target[0] == '@') target = directory.string() + target.substr(1);
        ASSERT_EQ(symlink(target.c_str(), f.filename), 0);

        f.save();

        EXPECT_TRUE(islink(f.filename)) << "the link was replaced by a file";
        std::string saved = readfile(link.file);
        EXPECT_NE(saved, OLD) << "the target was not written";
        EXPECT_EQ(readfile(f.filename), saved);
        EXPECT_EQ(modeof(link.file), 0600u);
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(listing(), only({f.filename, "hop", "real"}));
        EXPECT_FALSE(std::filesystem::exists("real/data.tmp"));
    }
}

TEST_P(DataFiles, SaveThroughADanglingLinkCreatesItsTarget) {
    const DataFile& f = GetParam();
    ASSERT_EQ(mkdir("real", 0700), 0);
    ASSERT_EQ(symlink("real/data", f.filename), 0);
    f.save();
    EXPECT_TRUE(islink(f.filename));
    EXPECT_NE(readfile("real/data"), "<missing>");
}

TEST_P(DataFiles, SaveKeepsThePermissionBits) {
    const DataFile& f = GetParam();
    // 0640 and 0604 tell a kept mode from one the umask made (0644 here).
    for (mode_t mode : {0600, 0640, 0604}) {
        SCOPED_TRACE(mode);
        writefile(f.filename, OLD);
        ASSERT_EQ(chmod(f.filename, mode), 0);
        f.save();
        EXPECT_NE(readfile(f.filename), OLD);
        EXPECT_EQ(modeof(f.filename), mode);
    }
}

TEST_P(DataFiles, SaveThroughALoopingLinkFails) {
    const DataFile& f = GetParam();
    ASSERT_EQ(symlink("loop", f.filename), 0);
    ASSERT_EQ(symlink(f.filename, "loop"), 0);
    f.save();
    EXPECT_TRUE(islink(f.filename));
    EXPECT_EQ(failures, std::string(f.label) == "BestTimes" ? 1 : 0);
    EXPECT_EQ(listing(), only({f.filename, "loop"}));
}

// Something that is not a data file under the name.
struct Intruder {
    const char* label;
    std::function<bool(const char* name)> make;
    mode_t type;  // S_IFIFO, S_IFCHR, S_IFDIR: what must still stand there afterwards
};
const Intruder intruders[] = {
    {"NamedPipe", [](const char* name) { return mkfifo(name, 0600) == 0; }, S_IFIFO},
    {"LinkToADevice", [](const char* name) { return symlink("/dev/null", name) == 0; }, S_IFCHR},
    {"Directory", [](const char* name) { return mkdir(name, 0700) == 0; }, S_IFDIR},
};

TEST_P(DataFiles, APipeADeviceOrADirectoryReadsAsMissingAndIsNotSavedOver) {
    const DataFile& f = GetParam();
    for (const Intruder& intruder : intruders) {
        SCOPED_TRACE(intruder.label);
        std::filesystem::remove_all(f.filename);
        ASSERT_TRUE(intruder.make(f.filename));

        if (f.load) {
            EXPECT_EQ(withintime([&] { return f.load() ? 1 : 0; }), 0)
                << "1: read as a data file; 142: still waiting after five seconds";
        }
        failures = 0;
        EXPECT_EQ(withintime([&] {
                      f.save();
                      return failures;
                  }),
                  std::string(f.label) == "BestTimes" ? 1 : 0)
            << "the best-times file reports a failed save; 142: still waiting after five seconds";

        struct stat info;
        ASSERT_EQ(stat(f.filename, &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, intruder.type);
        EXPECT_EQ(listing(), only({f.filename})) << "a temporary file was left";
        if (intruder.type == S_IFDIR) {
            EXPECT_TRUE(std::filesystem::is_empty(f.filename));
        }
    }
}

// Every name under the test's directory, with the kind of file, links unfollowed.
std::string everything() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
        names.push_back(entry.path().string() + (entry.is_symlink() ? "@" : entry.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& name : names) joined += name + " ";
    return joined;
}

// The temporary names a save tries, in order, for the test that plants
// something under each of them.
const char* const SUFFIXES[] = {"first", "second", "third", "fourth", "fifth", "free"};
int nextsuffixindex = 0;
std::string countedsuffix() { return SUFFIXES[nextsuffixindex++ % 6]; }

// What may be planted under a temporary name before the save: none of it may
// be written through, waited on or left changed, and the data file must not
// become a link. `outside` is a directory beside the test's own.
struct Plant {
    const char* label;
    std::function<bool(const std::string& name, const std::string& outside)> make;
};
const Plant plants[] = {
    {"LinkToAFileOutside",
     [](const std::string& name, const std::string& outside) {
         return symlink((outside + "/victim").c_str(), name.c_str()) == 0;
     }},
    {"DanglingLinkOutside",
     [](const std::string& name, const std::string& outside) {
         return symlink((outside + "/created").c_str(), name.c_str()) == 0;
     }},
    {"NamedPipe", [](const std::string& name, const std::string&) { return mkfifo(name.c_str(), 0600) == 0; }},
    {"Directory", [](const std::string& name, const std::string&) { return mkdir(name.c_str(), 0700) == 0; }},
    {"LinkToAPipe",
     [](const std::string& name, const std::string& outside) {
         return symlink((outside + "/pipe").c_str(), name.c_str()) == 0;
     }},
};

TEST_P(DataFiles, NothingPlantedUnderATemporaryNameIsWrittenThroughOrWaitedOn) {
    const DataFile& f = GetParam();
    std::string outside = directory.string() + "-outside";
    ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
    writefile(outside + "/victim", OLD);
    ASSERT_EQ(mkfifo((outside + "/pipe").c_str(), 0600), 0);

    // Planted beside the data file itself, and beside the target of a data file
    // that is a link, where that save writes its temporary file.
    for (const char* target : {f.filename, "real/data"}) {
        SCOPED_TRACE(target);
        std::filesystem::remove_all("real");
        std::filesystem::remove(f.filename);
        ASSERT_EQ(mkdir("real", 0700), 0);
        writefile(target, OLD);
        if (std::string(target) != f.filename) {
            ASSERT_EQ(symlink(target, f.filename), 0);
        }
        std::vector<std::string> planted;
        for (size_t i = 0; i < sizeof plants / sizeof plants[0]; i++) {
            planted.push_back(temporaryname(target, SUFFIXES[i]));
            ASSERT_TRUE(plants[i].make(planted.back(), outside)) << plants[i].label;
        }
        std::string before = everything();

        nextsuffixindex = 0;
        settemporarysuffixes(countedsuffix);
        failures = 0;
        int status = withintime([&] {
            f.save();
            return failures;
        });
        settemporarysuffixes(nullptr);

        EXPECT_EQ(status, 0) << "the save failed (1) or still waited after five seconds (142)";
        std::string saved = readfile(target);
        EXPECT_NE(saved, OLD) << "the save did not reach the data file past the planted names";
        EXPECT_EQ(readfile(f.filename), saved);
        EXPECT_EQ(readfile(outside + "/victim"), OLD) << "written through a planted link";
        EXPECT_FALSE(std::filesystem::exists(outside + "/created")) << "created through a planted link";
        EXPECT_EQ(islink(f.filename), std::string(target) != f.filename) << "the data file's kind changed";
        EXPECT_FALSE(islink(target));
        for (size_t i = 0; i < planted.size(); i++) {
            struct stat info;
            EXPECT_EQ(lstat(planted[i].c_str(), &info), 0) << plants[i].label << " was removed";
            if (S_ISDIR(info.st_mode)) {
                EXPECT_TRUE(std::filesystem::is_empty(planted[i]));
            }
        }
        EXPECT_EQ(everything(), before) << "something was left or removed";
    }
    std::filesystem::remove_all(outside);
}

INSTANTIATE_TEST_SUITE_P(Each, DataFiles, ::testing::ValuesIn(datafiles),
                         [](const auto& tested) { return std::string(tested.param.label); });

}  // namespace
