// The service in this process, on a real SQLite store and a real socket, with
// the time in the test's hands: the dates an upload stores, and the log of a
// storage outage, which says once a minute how many uploads failed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "httpclient.h"
#include "records/uploadvalues.h"
#include "server/failurelog.h"
#include "server/pages.h"
#include "server/query.h"
#include "server/service.h"
#include "server/store.h"

namespace {

using Steady = std::chrono::steady_clock;

// Builds the URL a client would send: the name percent-encoded, plus the two numbers uploadvaluea
// and uploadvalueb derive from the seconds and level, and for b the name as well.
std::string uploadpath(const std::string& name, int level, int seconds) {
    return "/cgi-bin/uploadtime.cgi?name=" + times::percentencode(name) +
           "&a=" + std::to_string(uploadvaluea(seconds, level)) +
           "&b=" + std::to_string(uploadvalueb(name.c_str(), seconds, level));
}

// A store that passes everything on, except that its uploads and reads fail
// while `failing` is set, as a database that went away would, and its uploads
// take their time when asked to, as a busy disk would.
class OutageStore : public times::Store {
public:
    explicit OutageStore(times::Store& store) : store_(store) {}
    // These are atomic because the test thread sets them while the service's worker threads read
    // them.
    std::atomic<bool> failing{false};
    std::atomic<int> slowmilliseconds{0};  // each upload takes this long first

    times::Recorded record(const times::Upload& upload, long long now) override {
        // The sleep comes before the failure check, so an upload still waits even while failing is
        // set.
        std::this_thread::sleep_for(std::chrono::milliseconds(slowmilliseconds.load()));
        if (failing) throw times::StoreError("the database is not there");
        return store_.record(upload, now);
    }
    std::vector<times::Entry> top(int level, int limit) override {
        if (failing) throw times::StoreError("the database is not there");
        return store_.top(level, limit);
    }
    // Only record and top obey failing; find, count, remove and the ban calls always pass straight
    // to the wrapped store.
    std::optional<times::Entry> find(int level, const std::string& name) override { return store_.find(level, name); }
    int count(int level) override { return store_.count(level); }
    bool remove(int level, const std::string& name) override { return store_.remove(level, name); }
    bool ban(const std::string& name, long long now) override { return store_.ban(name, now); }
    bool unban(const std::string& name) override { return store_.unban(name); }
    std::vector<times::Ban> bans() override { return store_.bans(); }

private:
    times::Store& store_;
};

// The service on a free port with a clock the test sets, and its log kept.
class InProcess : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pixelsifter-service-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        store = times::openstore("sqlite:" + directory + "/times.db", 4);
        outage = std::make_unique<OutageStore>(*store);
        times::ServiceSettings settings;
        // Port 0 lets bind choose a free port and return it.
        settings.port = 0;
        settings.ratelimit = 0;
        // There are four workers: the slow-database test occupies three of them and needs the
        // fourth to serve a page.
        settings.limits.workers = 4;
        settings.limits.eventthreads = 2;
        // Both clocks read atomics that the test advances, so stored dates and the
        // minute-by-minute failure log follow the test rather than the wall clock.
        settings.clock.unixtime = [this] { return unixtime.load(); };
        settings.clock.steady = [this] { return Steady::time_point(std::chrono::seconds(steadyseconds.load())); };
        // Service threads may call this while lines() reads the log, so both take logmutex.
        settings.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logmutex);
            log.push_back(line);
        };
        // The service sees only the outage wrapper, while tests can still reach the real store
        // directly, for example to ban a name.
        service = std::make_unique<times::Service>(*outage, settings);
        port = service->bind();
        // run blocks until stop is called, so it gets its own thread. TearDown stops the service
        // and joins the thread before destroying the service, and the stores are destroyed after
        // it.
        runner = std::thread([this] { service->run(); });
    }
    void TearDown() override {
        if (service) service->stop();
        if (runner.joinable()) runner.join();
        service.reset();
        std::system(("rm -rf " + directory).c_str());
    }

    std::vector<std::string> lines(const std::string& containing) {
        std::lock_guard<std::mutex> lock(logmutex);
        std::vector<std::string> found;
        for (const std::string& line : log) {
            if (line.find(containing) != std::string::npos) found.push_back(line);
        }
        return found;
    }

    std::string directory;
    std::unique_ptr<times::Store> store;
    std::unique_ptr<OutageStore> outage;
    std::unique_ptr<times::Service> service;
    std::thread runner;
    int port = 0;
    std::atomic<long long> unixtime{1765000000};  // 2025-12-06T05:46:40Z
    std::atomic<long long> steadyseconds{1000};
    std::mutex logmutex;
    std::vector<std::string> log;
};

// An identical upload a day later is answered as same and leaves the JSON unchanged byte for byte,
// date included. A time one second better replaces the entry and takes the new day's date. Those
// two requests each log one line stamped with the advanced clock, hence two matches.
TEST_F(InProcess, ReloadingTheUploadADayLaterChangesNothingABetterTimeTakesTheNewDate) {
    std::string path = uploadpath("reloader", 1, 250);
    ASSERT_EQ(timestest::fetch(port, path)->status, 303);
    std::string before = timestest::fetch(port, "/api/times?level=1")->body;
    EXPECT_NE(before.find("\"date\":\"2025-12-06T05:46:40Z\""), std::string::npos) << before;

    unixtime += 86400;
    std::optional<timestest::Response> again = timestest::fetch(port, path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->header("Location"), "/?level=1&mark=reloader&upload=same#mark");
    EXPECT_EQ(timestest::fetch(port, "/api/times?level=1")->body, before);

    ASSERT_EQ(timestest::fetch(port, uploadpath("reloader", 1, 249))->status, 303);
    EXPECT_NE(timestest::fetch(port, "/api/times?level=1")->body.find("\"date\":\"2025-12-07T05:46:40Z\""),
              std::string::npos);
    // The log tells the time from the same clock.
    EXPECT_EQ(lines("2025-12-07T05:46:40Z").size(), 2u);  // the reload and the better time
}

// While failing is set, every upload and read gets 503. Ten reads happen, at i = 0, 3, …, 27,
// alternating between the page and the API, and both kinds count as table reads. For each kind,
// the first failure is logged at once and the rest wait for the minute line: 29 uploads and 9
// reads.
TEST_F(InProcess, AnOutageIsLoggedOnceAMinuteWithTheNumberOfFailedUploadsAndReads) {
    outage->failing = true;
    timestest::HttpConnection player(port);
    for (int i = 0; i < 30; i++) {
        std::optional<timestest::Response> upload = player.request(uploadpath("during" + std::to_string(i), 0, 100));
        ASSERT_TRUE(upload);
        EXPECT_EQ(upload->status, 503);
        if (i % 3 == 0) {
            std::optional<timestest::Response> page = player.request(i % 2 ? "/" : "/api/times?level=0");
            ASSERT_TRUE(page);
            EXPECT_EQ(page->status, 503);
        }
    }
    std::vector<std::string> uploads = lines("upload");
    std::vector<std::string> reads = lines("table read");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_NE(uploads[0].find("1 upload failed: the database is not there"), std::string::npos) << uploads[0];
    ASSERT_EQ(reads.size(), 1u);

    // A minute on, without another request: the failures since then, one line each.
    steadyseconds += 60;
    // The minute line is written with no request arriving, so this polls for up to 5 s until four
    // failure lines exist, two of each kind.
    for (int i = 0; i < 50 && lines("failed").size() < 4; i++) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    uploads = lines("upload");
    reads = lines("table read");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_NE(uploads[1].find("29 uploads failed in the last minute"), std::string::npos) << uploads[1];
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_NE(reads[1].find("9 table reads failed in the last minute"), std::string::npos) << reads[1];

    // Back again: uploads are stored and nothing more is said of the outage.
    outage->failing = false;
    // After recovery, later ticks find no new failures and write nothing, so the count stays at
    // four.
    EXPECT_EQ(player.request(uploadpath("after", 0, 100))->status, 303);
    steadyseconds += 120;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(lines("failed").size(), 4u);
}

TEST_F(InProcess, UploadsWaitingForASlowDatabaseHoldUpNoOneElse) {
    // Each upload sleeps 1.5 s in the store, and the 300 ms pause lets all three reach a worker
    // first. The page and the refused POST must then both be answered within a second.
    outage->slowmilliseconds = 1500;
    std::vector<std::thread> uploaders;
    std::atomic<int> stored{0};
    for (int i = 0; i < 3; i++) {  // three of the four workers wait for the database
        uploaders.emplace_back([&, i] {
            std::optional<timestest::Response> answer =
                timestest::fetch(port, uploadpath("patient" + std::to_string(i), 2, 300 + i));
            if (answer && answer->status == 303) stored++;
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto start = Steady::now();
    std::optional<timestest::Response> page = timestest::fetch(port, "/?level=1");
    timestest::HttpConnection refused(port);
    refused.send("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\nx");
    std::optional<timestest::Response> refusal = refused.read(5000);
    double seconds = std::chrono::duration<double>(Steady::now() - start).count();
    for (std::thread& uploader : uploaders) uploader.join();
    ASSERT_TRUE(page && refusal);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(refusal->status, 405);
    EXPECT_LT(seconds, 1.0) << "the page and the refusal waited for the uploads";
    EXPECT_EQ(stored, 3);
}

// The ban goes straight to the real store. The upload through the service must get 403 with
// exactly the HTML of bannedpage, and level 0 must stay empty.
TEST_F(InProcess, ABannedNameIsRefusedWithItsPageAndNothingStored) {
    ASSERT_TRUE(store->ban("spammer", unixtime));
    std::optional<timestest::Response> refused = timestest::fetch(port, uploadpath("spammer", 0, 1));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(refused->body, times::bannedpage("spammer"));
    EXPECT_EQ(timestest::fetch(port, "/api/times?level=0")->body, "[]\n");
}

// The summing itself, minute by minute, with the times given.
TEST(FailureLog, FirstFailureAtOnceThenOneCountPerMinute) {
    // FailureLog is driven directly here. The first failure is written at once, and later ones are
    // summed. A tick 60 s after the last line writes the sum with the latest error, so it reports
    // 2 and "disk gone". A tick with nothing new writes nothing, and a failure after a quiet spell
    // is written at once again, counted as 1.
    std::vector<std::string> written;
    times::FailureLog failures([&](const std::string& line) { written.push_back(line); });
    Steady::time_point start{};
    using std::chrono::seconds;
    failures.failed("disk full", start);
    failures.failed("disk full", start + seconds(1));
    failures.failed("disk gone", start + seconds(59));
    failures.tick(start + seconds(59));
    ASSERT_EQ(written.size(), 1u);
    failures.tick(start + seconds(60));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1], "2 uploads failed in the last minute: disk gone");
    failures.tick(start + seconds(500));  // nothing new: nothing said
    EXPECT_EQ(written.size(), 2u);
    failures.failed("disk full", start + seconds(600));  // a new outage is told at once
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[2], "1 upload failed in the last minute: disk full");
}

}  // namespace
