// Every save writes a temporary file and renames it over the old one: whatever
// goes wrong, the old file stays whole. Only the best-times file reports it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <tuple>

#include "records/besttimes.h"
#include "records/settings.h"
#include "records/upload.h"
#include "workdir.h"

namespace {

int failures = 0;
void countfailure() { failures++; }

struct Saver {
    const char* label;
    const char* filename;
    std::function<void()> save;
    bool reports;
};

const Saver savers[] = {
    {"Settings", "Pixelsifter.ini", [] { savesettings(); }, false},
    {"BestTimes", "hiscores.dat", [] { savehiscores(hiscore); }, true},
    {"LastUrl", "lasturl.txt", [] { saveurl("http://example/"); }, false},
};

struct Failure {
    const char* label;
    // Makes the save fail; false when this machine lets it succeed anyway (root
    // ignores permissions).
    std::function<bool(const std::string& filename)> arrange;
};

const Failure failurekinds[] = {
    {"TemporaryNameTaken",
     [](const std::string& filename) { return mkdir((filename + ".tmp").c_str(), 0700) == 0; }},
    {"DiskFull",
     [](const std::string& filename) { return symlink("/dev/full", (filename + ".tmp").c_str()) == 0; }},
    {"ReadOnlyTarget",
     [](const std::string& filename) {
         chmod(filename.c_str(), 0444);
         return writingrefused(filename);
     }},
    {"UnwritableDirectory",
     [](const std::string&) {
         chmod(".", 0555);
         bool refused = writingrefused("probe");
         if (!refused) unlink("probe");
         return refused;
     }},
};

class SaveFailure : public WorkingDirectoryTest,
                    public ::testing::WithParamInterface<std::tuple<int, int>> {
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

TEST_P(SaveFailure, KeepsTheOldFile) {
    const Saver& saver = savers[std::get<0>(GetParam())];
    const Failure& failure = failurekinds[std::get<1>(GetParam())];
    writefile(saver.filename, "the old file\r\n");
    std::string before = listing();
    if (!failure.arrange(saver.filename)) GTEST_SKIP() << "this user may write here regardless";
    std::string arranged = listing();

    saver.save();

    EXPECT_EQ(readfile(saver.filename), "the old file\r\n");
    EXPECT_EQ(failures, saver.reports ? 1 : 0);
    chmod(".", 0700);
    std::string after = listing();
    EXPECT_TRUE(after == before || after == arranged) << "nothing of the failed save is left: " << after;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveFailure,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Range(0, 4)),
                         [](const auto& info) {
                             return std::string(savers[std::get<0>(info.param)].label) +
                                    failurekinds[std::get<1>(info.param)].label;
                         });

TEST_F(SaveFailure, SuccessfulSaveReportsNothing) {
    writefile("hiscores.dat", "the old file\r\n");
    savehiscores(hiscore);
    EXPECT_EQ(failures, 0);
    EXPECT_NE(readfile("hiscores.dat"), "the old file\r\n");
}

}  // namespace
