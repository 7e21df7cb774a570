// The operator's side of the real pixelsifter-times: a database it cannot use
// is refused at start (exit 1, the path in one line), and `moderate` changes
// the table of a running server, which shows the change at its next request.
// Both stores; the PostgreSQL cases run against a real server started here.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "httpclient.h"
#include "pgcluster.h"
#include "records/uploadvalues.h"
#include "server/query.h"
#include "server/store.h"
#include "serverprocess.h"

namespace times {
namespace {

struct Finished {
    int status = -1;  // the exit status; -1 when killed or timed out
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string quoted(const std::string& argument) {
    std::string text = "'";
    for (char c : argument) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// The real program with these arguments, bounded to 30 s, as `user` when given.
Finished program(const std::string& directory, const std::vector<std::string>& arguments,
            const std::string& user = "") {
    std::string command = "cd " + quoted(directory) + " && timeout -s KILL 30 ";
    if (!user.empty()) command += "runuser -u " + user + " -- ";
    command += TIMES_SERVER_PROGRAM;
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " >" + quoted(directory + "/out.txt") + " 2>" + quoted(directory + "/err.txt");
    int raw = std::system(command.c_str());
    Finished run;
    run.status = WIFEXITED(raw) && WEXITSTATUS(raw) != 137 ? WEXITSTATUS(raw) : -1;
    run.out = slurp(directory + "/out.txt");
    run.err = slurp(directory + "/err.txt");
    return run;
}

std::string tempdirectory() {
    char pattern[] = "/tmp/pixelsifter-operator-XXXXXX";
    if (!mkdtemp(pattern)) return "";
    chmod(pattern, 0755);  // the unprivileged runs read their way in
    return pattern;
}

// What refusing a database at start looks like: exit 1, one line on stderr
// that starts with the program's name and names the database.
void expectrefused(const Finished& run, const std::string& named, const std::string& what) {
    EXPECT_EQ(run.status, 1) << what << ": " << run.err;
    EXPECT_EQ(run.err.rfind("pixelsifter-times: ", 0), 0u) << what << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << ": " << run.err;
    EXPECT_NE(run.err.find(named), std::string::npos) << what << ": " << run.err;
    EXPECT_EQ(run.out.find("serving"), std::string::npos) << what;
}

TEST(StartUp, DatabaseItCannotUseIsRefusedWithItsPath) {
    std::string directory = tempdirectory();
    ASSERT_FALSE(directory.empty());
    // Unprivileged, so that file permissions count (root would write anyway).
    std::string user = geteuid() == 0 ? "nobody" : "";
    openstore("sqlite:" + directory + "/kept.db", 1);  // a good database that user may only read
    chmod((directory + "/kept.db").c_str(), 0444);
    std::ofstream(directory + "/notes.db") << "not a database, but notes long enough to fill a first page of one\n";
    mkdir((directory + "/sub").c_str(), 0555);
    const struct {
        const char* what;
        std::string file;
        std::string as;
    } cases[] = {
        {"a file that is not a database", directory + "/notes.db", ""},
        {"a directory", directory + "/sub", ""},
        {"a database the user may not write", directory + "/kept.db", user},
        {"a new file where the user may not write", directory + "/sub/new.db", user},
        {"a missing directory", directory + "/missing/times.db", ""},
    };
    for (const auto& c : cases) {
        Finished run = program(directory, {"--listen", "127.0.0.1:0", "--database", "sqlite:" + c.file}, c.as);
        expectrefused(run, c.file, c.what);
    }
    // The good database itself still opens for its owner, and the refusals left it whole.
    chmod((directory + "/kept.db").c_str(), 0644);
    std::unique_ptr<Store> store = openstore("sqlite:" + directory + "/kept.db", 1);
    EXPECT_EQ(store->count(0), 0);
    std::system(("rm -rf " + directory).c_str());
}

TEST(StartUp, ReadOnlyPostgresqlIsRefusedWithItsAddress) {
    timestest::PgCluster cluster;
    if (!cluster.available()) GTEST_SKIP() << "no PostgreSQL server: " << cluster.why();
    std::string url = cluster.newdatabase("readonly");
    openstore(url, 1);
    ASSERT_EQ(cluster.sql("readonly", "ALTER DATABASE readonly SET default_transaction_read_only = on"), "");
    std::string directory = tempdirectory();
    Finished run = program(directory, {"--listen", "127.0.0.1:0", "--database", url});
    expectrefused(run, url, "a read-only PostgreSQL database");
    EXPECT_NE(run.err.find("read-only"), std::string::npos) << run.err;
    std::system(("rm -rf " + directory).c_str());
}

// The start-up line names the database an operator gave, but never its
// password: the line goes to logs that more people read than the unit file.
TEST(StartUp, ServingLineHidesThePostgresqlPassword) {
    timestest::PgCluster cluster;
    if (!cluster.available()) GTEST_SKIP() << "no PostgreSQL server: " << cluster.why();
    // The test cluster trusts local connections, so the password is not checked.
    std::string url = cluster.newdatabase("banner") + "&password=hunter2";
    timestest::ServerProcess server({"--database", url});
    ASSERT_TRUE(server.started());
    EXPECT_NE(server.banner().find("password=***"), std::string::npos) << server.banner();
    EXPECT_EQ(server.banner().find("hunter2"), std::string::npos) << server.banner();
}

enum class Kind { sqlite, postgresql };

std::string uploadtarget(const std::string& name, int level, int seconds) {
    return "/cgi-bin/uploadtime.cgi?name=" + percentencode(name) +
           "&a=" + std::to_string(uploadvaluea(seconds, level)) +
           "&b=" + std::to_string(uploadvalueb(name.c_str(), seconds, level));
}

class ModerateTest : public ::testing::TestWithParam<Kind> {
protected:
    static void SetUpTestSuite() { cluster = new timestest::PgCluster; }
    static void TearDownTestSuite() {
        delete cluster;
        cluster = nullptr;
    }

    void SetUp() override {
        directory = tempdirectory();
        ASSERT_FALSE(directory.empty());
        if (GetParam() == Kind::sqlite) {
            url = "sqlite:" + directory + "/times.db";
        } else {
            if (!cluster->available()) GTEST_SKIP() << "no PostgreSQL server: " << cluster->why();
            url = cluster->newdatabase("moderate" + std::to_string(++databases));
        }
        server = std::make_unique<timestest::ServerProcess>(
            std::vector<std::string>{"--database", url, "--rate-limit", "0"}, directory + "/server.log");
        ASSERT_TRUE(server->started()) << slurp(directory + "/server.log");
    }
    void TearDown() override {
        server.reset();
        std::system(("rm -rf " + directory).c_str());
    }

    int upload(const std::string& name, int level, int seconds) {
        std::optional<timestest::Response> response =
            timestest::fetch(server->port(), uploadtarget(name, level, seconds));
        return response ? response->status : 0;
    }
    std::string page(int level) {
        std::optional<timestest::Response> response =
            timestest::fetch(server->port(), "/?level=" + std::to_string(level));
        return response && response->status == 200 ? response->body : "no page";
    }
    Finished moderate(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"moderate", "--database", url});
        return program(directory, arguments);
    }

    static timestest::PgCluster* cluster;
    static int databases;
    std::string directory, url;
    std::unique_ptr<timestest::ServerProcess> server;
};

timestest::PgCluster* ModerateTest::cluster = nullptr;
int ModerateTest::databases = 0;

TEST_P(ModerateTest, ListShowsEveryNameSoItCanBeTypedBack) {
    ASSERT_EQ(upload("alice", 0, 30), 303);
    ASSERT_EQ(upload("\xE9ve", 0, 50), 303);             // Latin-1 bytes: shown as "éve"
    ASSERT_EQ(upload("\xE2\x80\xAE" "evil", 2, 10), 303);  // U+202E would turn the terminal's line
    Finished run = moderate({"list"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Beginner: 2 entries\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1   30 s  "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"alice\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"\xC3\xA9ve\" (percent-encoded %E9ve)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"%E2%80%AEevil\""), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\xE2\x80\xAE"), std::string::npos) << "a direction character reached the terminal";
    run = moderate({"list", "--level", "expert"});
    EXPECT_EQ(run.out.find("Beginner"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Expert: 1 entry\n"), std::string::npos) << run.out;
}

// The server keeps running and serving; each change shows on its next page.
TEST_P(ModerateTest, DeleteTakesAnEntryOutOfTheRunningServersPage) {
    for (const char* name : {"alice", "bob", "carol"}) ASSERT_EQ(upload(name, 1, 100), 303);
    ASSERT_EQ(upload("\xE9ve", 1, 50), 303);
    ASSERT_EQ(upload("a%41", 1, 70), 303);  // a name that looks percent-encoded
    ASSERT_EQ(upload("aA", 1, 80), 303);
    ASSERT_NE(page(1).find("<bdi>\xC3\xA9ve</bdi>"), std::string::npos);
    const struct {
        const char* given;
        const char* gone;  // from the page, as the page shows it
        const char* kept;
    } cases[] = {
        {"\xC3\xA9ve", "<bdi>\xC3\xA9ve</bdi>", "<bdi>alice</bdi>"},  // as shown
        {"%62%6F%62", "<bdi>bob</bdi>", "<bdi>alice</bdi>"},           // percent-encoded
        {"a%41", "<bdi>a%41</bdi>", "<bdi>aA</bdi>"},                  // the name itself wins
    };
    for (const auto& c : cases) {
        Finished run = moderate({"delete", "--level", "1", "--name", c.given});
        EXPECT_EQ(run.status, 0) << c.given << ": " << run.out << run.err;
        EXPECT_EQ(run.out.rfind("deleted ", 0), 0u) << run.out;
        std::string html = page(1);
        EXPECT_EQ(html.find(c.gone), std::string::npos) << c.given;
        EXPECT_NE(html.find(c.kept), std::string::npos) << c.given;
    }
    // The ranks close up at once: alice and carol share 2nd after aA.
    EXPECT_NE(page(1).find("<td class=\"n\">2</td><td title=\"alice\">"), std::string::npos) << page(1);

    Finished missing = moderate({"delete", "--level", "1", "--name", "nobody"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("nothing deleted"), std::string::npos) << missing.out;
    Finished wrong = moderate({"delete", "--name", "alice"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("delete needs --level"), std::string::npos) << wrong.err;
}

TEST_P(ModerateTest, BannedNameIsRefusedWithAPageThatSaysSo) {
    ASSERT_EQ(upload("troll", 0, 60), 303);
    Finished run = moderate({"ban", "troll"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("banned \"troll\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("its entry on Beginner stays"), std::string::npos) << run.out;

    std::optional<timestest::Response> refused = timestest::fetch(server->port(), uploadtarget("troll", 0, 5));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_NE(refused->body.find("<bdi>troll</bdi> may no longer upload times"), std::string::npos) << refused->body;
    EXPECT_NE(page(0).find("<td class=\"n\">60</td>"), std::string::npos) << "the refused time changed the table";
    EXPECT_EQ(upload("troll", 2, 5), 403);  // every level
    EXPECT_EQ(upload("Troll", 2, 5), 303);  // names are bytes

    run = moderate({"bans"});
    EXPECT_NE(run.out.find("1 banned name\n"), std::string::npos) << run.out;
    run = moderate({"ban", "troll"});
    EXPECT_NE(run.out.find("was banned already"), std::string::npos) << run.out;
    run = moderate({"unban", "troll"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("lifted the ban"), std::string::npos) << run.out;
    EXPECT_EQ(upload("troll", 0, 5), 303);
    EXPECT_EQ(moderate({"unban", "troll"}).status, 1);
    EXPECT_EQ(moderate({"ban", std::string(30, 'x')}).status, 2);
}

// The page shows "Jürgen" for the Latin-1 bytes and for the UTF-8 ones: a ban of
// the name as shown holds for both, before either has uploaded anything.
TEST_P(ModerateTest, BanHoldsForEveryWritingOfTheNameShown) {
    Finished run = moderate({"ban", "J\xC3\xBCrgen"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("and the same name written as J%FCrgen"), std::string::npos) << run.out;
    EXPECT_EQ(upload("J\xFCrgen", 0, 30), 403);
    EXPECT_EQ(upload("J\xC3\xBCrgen", 0, 30), 403);
    EXPECT_EQ(upload("Jurgen", 0, 30), 303);
    run = moderate({"unban", "J%FCrgen"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(upload("J\xFCrgen", 0, 30), 303);
    EXPECT_EQ(upload("J\xC3\xBCrgen", 0, 30), 303);
}

// Uploads keep arriving while the operator works: every command waits its turn
// for the database (SQLite's single writer) instead of failing, and no upload
// fails because of it. Bounded: 400 uploads or 60 s, whichever comes first.
// The traffic keeps one connection open, as a browser does: hundreds of fresh
// connections a second from one address would meet the per-address cap while
// the server is still closing the earlier ones, which is not what this tests.
TEST_P(ModerateTest, CommandsAndUploadsShareTheDatabase) {
    std::atomic<bool> done{false};
    std::atomic<int> uploads{0}, failed{0};
    std::thread traffic([&] {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::unique_ptr<timestest::HttpConnection> connection;
        for (int i = 0; i < 400 && !done && std::chrono::steady_clock::now() < deadline; i++) {
            // A new connection only when the server has ended the last (its idle time).
            if (!connection || !connection->connected()) {
                connection = std::make_unique<timestest::HttpConnection>(server->port());
            }
            std::optional<timestest::Response> answer =
                connection->request(uploadtarget("busy" + std::to_string(i % 50), i % 3, 100 + i % 200));
            uploads++;
            if (!answer || answer->status != 303) failed++;
            if (!answer) connection.reset();
        }
    });
    for (int round = 0; round < 5; round++) {
        std::string name = "mod" + std::to_string(round);
        ASSERT_EQ(upload(name, 0, 10 + round), 303);
        Finished removed = moderate({"delete", "--level", "0", "--name", name});
        EXPECT_EQ(removed.status, 0) << removed.out << removed.err;
        Finished banned = moderate({"ban", name});
        EXPECT_EQ(banned.status, 0) << banned.out << banned.err;
        EXPECT_EQ(upload(name, 0, 5), 403) << name;
    }
    done = true;
    traffic.join();
    EXPECT_GT(uploads.load(), 0);
    EXPECT_EQ(failed.load(), 0) << "of " << uploads.load() << " uploads";
    EXPECT_EQ(page(0).find("<bdi>mod"), std::string::npos);
}

const char* kindname(Kind kind) { return kind == Kind::sqlite ? "SQLite" : "PostgreSQL"; }
void PrintTo(Kind kind, std::ostream* os) { *os << kindname(kind); }

INSTANTIATE_TEST_SUITE_P(Stores, ModerateTest, ::testing::Values(Kind::sqlite, Kind::postgresql),
                         [](const auto& tested) { return std::string(kindname(tested.param)); });

TEST(Moderate, NoDatabaseIsMadeByMistake) {
    std::string directory = tempdirectory();
    Finished run = program(directory, {"moderate", "--database", "sqlite:" + directory + "/typo.db", "list"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no database at " + directory + "/typo.db"), std::string::npos) << run.err;
    struct stat file;
    EXPECT_NE(stat((directory + "/typo.db").c_str(), &file), 0);
    std::system(("rm -rf " + directory).c_str());
}

}  // namespace
}  // namespace times
