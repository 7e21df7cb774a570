// Two games in one directory, as two real processes saving at once: the first is
// held in the middle of its save (the save's pause seam stops the process just
// after it created its temporary file) while the second saves. No file comes out
// mixed, no better time is thrown away, a reset still resets, and a game held
// for good makes the other wait a while, never for ever.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "puzzle/board.h"
#include "records/besttimes.h"
#include "records/datafile.h"
#include "records/replacefile.h"
#include "records/settings.h"
#include "workdir.h"

namespace {

using Clock = std::chrono::steady_clock;

void stopself(const char*) { raise(SIGSTOP); }

// A game as a process of its own: runs `play` and exits with its result. The
// held one stops itself in its save. An alarm ends a game that hangs.
pid_t startgame(const std::function<int()>& play, bool held) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        if (held) setsavepause(stopself);
        _exit(play());
    }
    return pid;
}

enum class Outcome { Stopped, Exited, Running };

// Waits at most `seconds` for the game to stop or to end; `status` gets the
// exit status (or 128 + the signal that ended it).
Outcome waitgame(pid_t pid, double seconds, int* status = nullptr) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int raw = 0;
        pid_t got = waitpid(pid, &raw, WNOHANG | WUNTRACED);
        if (got == pid && WIFSTOPPED(raw)) return Outcome::Stopped;
        if (got == pid) {
            if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return Outcome::Exited;
        }
        if (Clock::now() >= deadline) return Outcome::Running;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void endgame(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

class TwoGames : public WorkingDirectoryTest {
protected:
    void SetUp() override {
        WorkingDirectoryTest::SetUp();
        resethiscores(hiscore);
        loadedver = 0;
    }
    void TearDown() override {
        for (pid_t pid : games)
            if (pid > 0) endgame(pid);
        resethiscores(hiscore);
        loadedver = 0;
        WorkingDirectoryTest::TearDown();
    }

    // The held game starts its save and stops in it; the other then plays in
    // full while it is held, or until it is seen waiting for the held one.
    // Returns false (after a test failure) when a game misbehaves.
    bool runtogether(const std::function<int()>& held, const std::function<int()>& other, bool otherwaits) {
        games[0] = startgame(held, true);
        if (waitgame(games[0], 20) != Outcome::Stopped) {
            ADD_FAILURE() << "the held game did not reach its save";
            return false;
        }
        games[1] = startgame(other, false);
        int status = -1;
        if (otherwaits) {
            // The other game must wait for the held one's lock: it cannot end
            // while the held one is stopped (for less than the lock's wait).
            if (waitgame(games[1], 0.5, &status) == Outcome::Exited) {
                games[1] = 0;
                ADD_FAILURE() << "the second game saved while the first was in the middle of its save";
                return false;
            }
        } else {
            Outcome outcome = waitgame(games[1], 20, &status);
            games[1] = outcome == Outcome::Exited ? 0 : games[1];
            if (outcome != Outcome::Exited || status != 0) {
                ADD_FAILURE() << "the second game did not save while the first was held: " << status;
                return false;
            }
        }
        kill(games[0], SIGCONT);
        for (pid_t& pid : games) {
            if (pid == 0) continue;
            Outcome outcome = waitgame(pid, 20, &status);
            if (outcome == Outcome::Exited) pid = 0;
            if (outcome != Outcome::Exited || status != 0) {
                ADD_FAILURE() << "a game did not end well: " << (outcome == Outcome::Exited ? status : -1);
                return false;
            }
        }
        return true;
    }

    pid_t games[2] = {0, 0};
};

// --- The settings: the last game to save wins, whole.

void setsettings(const char* name, const char* date) {
    strcpy(lastname, name);
    strcpy(tenddate, date);
}

// The settings file as a game with these settings writes it.
std::string settingsof(const char* name, const char* date) {
    std::filesystem::create_directory("expected");
    std::filesystem::current_path("expected");
    setsettings(name, date);
    savesettings();
    std::ifstream file("Pixelsifter.ini", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::filesystem::current_path("..");
    std::filesystem::remove_all("expected");
    return text.str();
}

struct SettingsCase {
    const char* label;
    const char* heldname;
    const char* heldate;
    const char* othername;
    const char* otherdate;
};
void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.label; }

class TwoGamesSettings : public TwoGames, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(TwoGamesSettings, TheLastToSaveWinsWhole) {
    const SettingsCase& c = GetParam();
    std::string expected = settingsof(c.heldname, c.heldate);
    ASSERT_NE(expected, settingsof(c.othername, c.otherdate));
    ASSERT_TRUE(runtogether([&] { setsettings(c.heldname, c.heldate); savesettings(); return 0; },
                            [&] { setsettings(c.othername, c.otherdate); savesettings(); return 0; }, false));
    EXPECT_EQ(readfile("Pixelsifter.ini"), expected) << "not the held game's file, whole";
    EXPECT_EQ(listing(), "Pixelsifter.ini ") << "a temporary file was left";
}

// A shorter file held while a longer one is saved showed the first's lines
// followed by the second's tail when the two shared a temporary file.
INSTANTIATE_TEST_SUITE_P(Order, TwoGamesSettings,
                         ::testing::Values(SettingsCase{"HeldShorter", "Ann", "", "Bartholomew Longname",
                                                        "2026-12-31 and a long tail"},
                                           SettingsCase{"HeldLonger", "Bartholomew Longname",
                                                        "2026-12-31 and a long tail", "Ann", ""}),
                         [](const auto& test) { return std::string(test.param.label); });

// --- The best times: judged against the file as it is when the record is saved.

struct Win {
    bool reset;  // "Reset Scores" pressed before the win
    int level;
    const char* name;
    int seconds;
};

// A game that has the file loaded since its start wins: as the game does, the
// record is judged against the file before the name is asked, and saved.
int play(const Win& win) {
    loadhiscores(hiscore);
    if (win.reset) resethiscores(hiscore);
    refreshhiscores(hiscore);
    if (win.seconds >= hiscore[win.level][0].seconds) return 0;
    strcpy(hiscore[win.level][0].name, win.name);
    hiscore[win.level][0].seconds = win.seconds;
    savehiscores(hiscore);
    return 0;
}

struct RecordCase {
    const char* label;
    Win held;
    Win other;
    const char* expected;  // the three best times, "name/seconds" each
};
void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.label; }

const char STARTFILE[] = "Old\r\n50\r\nOld\r\n60\r\nOld\r\n70\r\n";

std::string besttimes(const std::string& file) {
    std::string shown, line;
    int n = 0;
    for (char c : file) {
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        shown += line + (n++ % 2 == 0 ? "/" : " ");
        line.clear();
    }
    return shown + line;
}

class TwoGamesBestTimes : public TwoGames, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(TwoGamesBestTimes, NoBetterTimeIsLost) {
    const RecordCase& c = GetParam();
    writefile("hiscores.dat", STARTFILE);
    ASSERT_TRUE(runtogether([&] { return play(c.held); }, [&] { return play(c.other); }, true));
    EXPECT_EQ(besttimes(readfile("hiscores.dat")), c.expected);
    EXPECT_EQ(listing(), "hiscores.dat ") << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Wins, TwoGamesBestTimes,
    ::testing::Values(
        RecordCase{"HeldIsBetter", {false, 0, "Ann", 20}, {false, 0, "Bob", 30}, "Ann/20 Old/60 Old/70 "},
        RecordCase{"OtherIsBetter", {false, 0, "Ann", 30}, {false, 0, "Bob", 20}, "Bob/20 Old/60 Old/70 "},
        RecordCase{"EqualKeepsTheFirst", {false, 0, "Ann", 30}, {false, 0, "Bob", 30}, "Ann/30 Old/60 Old/70 "},
        RecordCase{"DifferentLevels", {false, 0, "Ann", 20}, {false, 1, "Bob", 25}, "Ann/20 Bob/25 Old/70 "},
        RecordCase{"ResetInTheOther", {false, 1, "Ann", 25}, {true, 2, "Bob", 35},
                   "Anonymous/999 Ann/25 Bob/35 "},
        RecordCase{"ResetInTheHeld", {true, 0, "Ann", 400}, {false, 2, "Bob", 35},
                   "Ann/400 Anonymous/999 Bob/35 "}),
    [](const auto& test) { return std::string(test.param.label); });

// A game stopped for good in the middle of its save holds the lock: the other
// waits for it a while, then saves all the same.
TEST_F(TwoGames, AGameStoppedInItsSaveDoesNotFreezeTheOther) {
    writefile("hiscores.dat", STARTFILE);
    games[0] = startgame([] { return play({false, 0, "Ann", 20}); }, true);
    ASSERT_EQ(waitgame(games[0], 20), Outcome::Stopped);
    games[1] = startgame([] { return play({false, 1, "Bob", 25}); }, false);
    int status = -1;
    EXPECT_EQ(waitgame(games[1], DATAFILELOCKWAIT / 1000.0 + 20, &status), Outcome::Exited)
        << "still waiting for the stopped game";
    games[1] = 0;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(besttimes(readfile("hiscores.dat")), "Old/50 Bob/25 Old/70 ");
}

}  // namespace
