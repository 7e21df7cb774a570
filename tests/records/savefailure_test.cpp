// Every save writes a temporary file and renames it over the old one: whatever
// goes wrong, the old file stays whole. Only the best-times file reports it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <tuple>

#include "records/besttimes.h"
#include "records/replacefile.h"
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

// The limit the tests started with, put back after each case.
struct rlimit filesizelimit = [] {
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    return limit;
}();

std::string takensuffix() { return "taken"; }

const Failure failurekinds[] = {
    // Every temporary name the save tries is taken: it gives up, it does not
    // loop for ever nor write into what stands there.
    {"NoFreeTemporaryName",
     [](const std::string& filename) {
         settemporarysuffixes(takensuffix);
         return mkdir(temporaryname(filename, "taken").c_str(), 0700) == 0;
     }},
    // The disk refuses the bytes part of the way through (as a full disk does):
    // the file-size limit lets one byte through, then fails the write.
    {"WriteFails",
     [](const std::string&) {
         signal(SIGXFSZ, SIG_IGN);
         struct rlimit limit = filesizelimit;
         limit.rlim_cur = 1;
         return setrlimit(RLIMIT_FSIZE, &limit) == 0;
     }},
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

void undoarrangements() {
    setrlimit(RLIMIT_FSIZE, &filesizelimit);
    signal(SIGXFSZ, SIG_DFL);
    settemporarysuffixes(nullptr);
}

class SaveFailure : public WorkingDirectoryTest,
                    public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    void SetUp() override {
        WorkingDirectoryTest::SetUp();
        failures = 0;
        setbesttimesfailurehandler(countfailure);
    }
    void TearDown() override {
        undoarrangements();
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
    undoarrangements();

    EXPECT_EQ(readfile(saver.filename), "the old file\r\n");
    EXPECT_EQ(failures, saver.reports ? 1 : 0);
    chmod(".", 0700);
    std::string after = listing();
    EXPECT_TRUE(after == before || after == arranged) << "nothing of the failed save is left: " << after;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveFailure,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Range(0, 4)),
                         [](const auto& tested) {
                             return std::string(savers[std::get<0>(tested.param)].label) +
                                    failurekinds[std::get<1>(tested.param)].label;
                         });

TEST_F(SaveFailure, SuccessfulSaveReportsNothing) {
    writefile("hiscores.dat", "the old file\r\n");
    savehiscores(hiscore);
    EXPECT_EQ(failures, 0);
    EXPECT_NE(readfile("hiscores.dat"), "the old file\r\n");
}

}  // namespace
