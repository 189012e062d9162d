// The game executable and its data folder: bad flags refused before anything is written, one
// running copy per folder, and saved settings that a kill or damage cannot make unreadable.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "RunTest.h"
#include "engine/core/Prefs.h"
#include "support/FaultyFiles.h"

using namespace apptest;

namespace {

const std::string kAssets = std::string("--assets ") + TEST_APP_ASSETS;

// Each case is appended to a command line that is otherwise valid, so a refusal must come from the
// case's own flag. The refusal has a fixed form: exit code 2 and one line on the error stream that
// starts with the program's name and mentions the flag or path at fault.
TEST(RunnerFlags, OutOfRangeValuesExitWithTwoNameTheFlagAndWriteNothing) {
    std::string data = TempDir("flags");
    std::string file = TempDir("a-file");
    std::ofstream(file) << "x";
    struct Case {
        std::string args, mentions;
    };
    // The screenshot cases depend on the run length: 2.5 lies past a run of 2 seconds, and 11 past
    // the 1 second of the common command line. The seed 18446744073709551616 is 2^64, one more
    // than an unsigned 64-bit number can hold.
    for (const Case& c : {Case{"--seconds inf", "--seconds"}, Case{"--seconds 1e308", "--seconds"}, Case{"--seconds nan", "--seconds"},
                          Case{"--seconds 0", "--seconds"}, Case{"--seconds -3", "--seconds"}, Case{"--seconds ' 2'", "--seconds"},
                          Case{"--seconds 2 --screenshot x.png --at nan", "--at"},
                          Case{"--seconds 2 --screenshot x.png --at inf", "--at"},
                          Case{"--seconds 2 --screenshot x.png --at 2.5", "past the end"},
                          Case{"--screenshot x.png --at 11", "past the end"},
                          Case{"--seed 18446744073709551616", "--seed"}, Case{"--seed -1", "--seed"}, Case{"--seed +5", "--seed"},
                          Case{"--seed 0x10", "--seed"}, Case{"--assets /nonexistent/assets", "/nonexistent/assets"},
                          Case{"--assets " + file, file}}) {
        // The later --assets wins, so each case may name its own asset folder.
        RunResult r = RunGame("--headless --seconds 1 --scene Empty --data-dir " + data + " " + kAssets + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << " -> " << r.err;
        EXPECT_EQ(r.err.find("somersault: "), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << " -> " << r.err;
        // The test itself never creates this folder, so if it exists, the refused run made it.
        EXPECT_FALSE(std::filesystem::exists(data)) << c.args << " wrote to the data folder";
    }
    // The edges of the ranges are accepted.
    RunResult ok = RunGame("--headless --seconds 0.1 --seed 18446744073709551615 --scene Empty --data-dir " + data + " " + kAssets);
    // This seed is 2^64 - 1, the largest unsigned 64-bit value, one below the seed refused above.
    EXPECT_EQ(ok.code, 0) << ok.err;
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(file);
}

// The shipped boot scene with one broken object at its end: its first objects have already
// touched the saved settings when the load fails.
TEST(RunnerFlags, ABootSceneThatFailsHalfwayLeavesNoSavedSettings) {
    std::string assets = TempDir("half-boot");
    std::filesystem::create_directories(assets + "/scenes");
    nlohmann::json boot = nlohmann::json::parse(ReadFile(std::string(SOMERSAULT_ASSET_DIR) + "/scenes/Boot.json"));
    // Appending to the end matters: a broken object at the front could fail the load before any
    // other object had run.
    boot["objects"].push_back({{"id", "broken"}, {"prefab", "prefabs/NoSuchPrefab.json"}});
    std::ofstream(assets + "/scenes/Boot.json") << boot.dump();
    std::filesystem::copy_file(std::string(SOMERSAULT_ASSET_DIR) + "/project.json", assets + "/project.json");
    std::string data = TempDir("half-boot-data");
    RunResult r = RunGame("--headless --seconds 1 --data-dir " + data + " --assets " + assets);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("NoSuchPrefab"), std::string::npos) << r.err;
    // The check is for the settings database, not the folder, so it holds even if the failed start
    // created the folder.
    EXPECT_FALSE(std::filesystem::exists(data + "/prefs.sqlite")) << "the failed start saved settings";
    std::filesystem::remove_all(assets);
    std::filesystem::remove_all(data);
}

// Starts the game in the background; its pid.
pid_t StartGame(const std::string& args) {
    pid_t child = fork();
    if (child == 0) {
        // The exec makes the shell replace itself with the game, so the pid returned to the caller
        // is the game's own and a signal sent to it does not stop at the shell.
        std::string cmd = std::string("exec ") + SOMERSAULT_EXE + " " + args + " >/dev/null 2>&1 </dev/null";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. _exit leaves without running the exit
        // handlers and flushing the stream buffers copied from the test process.
        _exit(127);
    }
    return child;
}

// Tests the lock by trying to take it without waiting: a failure counts as held, a success means
// it was free and it is given back at once. A lock file that cannot be opened, as before the game
// has created it, counts as not held.
bool LockIsHeld(const std::string& dir) {
    int fd = open((dir + "/prefs.lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held) flock(fd, LOCK_UN);
    close(fd);
    return held;
}

TEST(RunnerDataFolder, ASecondCopyOnTheSameFolderIsRefusedWhileTheFirstRuns) {
    std::string data = TempDir("two");
    // The run length is far beyond the test's own, so the first copy is still running when the
    // second starts.
    pid_t first = StartGame("--headless --seconds 1000000 --scene Empty --data-dir " + data + " " + kAssets);
    bool held = false;
    // Polls up to 1000 times with 10 ms between tries, about 10 seconds, because the game needs
    // some time to start and claim the folder.
    for (int i = 0; i < 1000 && !held; ++i) {
        held = LockIsHeld(data);
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(held) << "the first copy never claimed the folder";
    RunResult second = RunGame("--headless --seconds 0.1 --scene Empty --data-dir " + data + " " + kAssets);
    // SIGKILL cannot be caught, so the first copy has no chance to release anything itself; the
    // system drops its file lock when the process ends.
    kill(first, SIGKILL);
    // Waiting makes sure the process is gone, and its lock with it, before the third run starts.
    waitpid(first, nullptr, 0);
    // A folder in use exits with 1, while bad flags exit with 2.
    EXPECT_EQ(second.code, 1) << second.err;
    EXPECT_NE(second.err.find(data), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("in use"), std::string::npos) << second.err;

    // Once the first is gone (even killed), the folder is free again.
    RunResult third = RunGame("--headless --seconds 0.1 --scene Empty --data-dir " + data + " " + kAssets);
    EXPECT_EQ(third.code, 0) << third.err;
    std::filesystem::remove_all(data);
}

TEST(RunnerDataFolder, DumpPrefsReadsDamagedRowsAndSavesInterruptedByAKill) {
    std::string data = TempDir("damaged");
    std::filesystem::create_directories(data);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/prefs.sqlite").c_str(), &db), SQLITE_OK);
    // The table is written by hand to hold rows a damaged file could have. SQLite accepts a NULL
    // in a TEXT primary key, and the cast stores the bytes 41 FF 42 as text although FF never
    // occurs in valid UTF-8. The sound row 'coins' comes last, so reading has to get past both
    // damaged rows to find it.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);"
                           "INSERT INTO prefs VALUES (NULL, 0, 5, NULL, NULL);"
                           "INSERT INTO prefs VALUES ('name', 2, NULL, NULL, CAST(X'41FF42' AS TEXT));"
                           "INSERT INTO prefs VALUES ('coins', 0, 3, NULL, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    RunResult dump = RunGame("--dump-prefs --data-dir " + data);
    ASSERT_EQ(dump.code, 0) << dump.err;
    nlohmann::json j = nlohmann::json::parse(dump.out);
    EXPECT_EQ(j["coins"], 3);
    // FF becomes the replacement character U+FFFD, the bytes EF BF BD. The literal is split before
    // the B because B is a hex digit and would otherwise join the escape.
    EXPECT_EQ(j["name"], "A\xEF\xBF\xBD" "B") << "invalid bytes are shown replaced";

    // A save killed at the instant its journal is being deleted; the dump and the game still start.
    std::fflush(nullptr);
    // The output buffers are flushed before the fork so that the child holds no copy of pending
    // text.
    pid_t child = fork();
    if (child == 0) {
        testsupport::FaultyFiles::Install();
        eng::Prefs p;
        p.Open(data);
        p.SetInt("coins", 4);
        // Switched on just before the commit, so opening the settings and setting the value go
        // through undisturbed.
        testsupport::FaultyFiles::dieOnJournalDelete = true;
        p.Commit();
        // Reached only if the commit was not killed; the child then exits normally and the
        // WIFSIGNALED check in the parent fails.
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The journal still on disk shows that the kill came before its deletion took effect.
    ASSERT_TRUE(std::filesystem::exists(data + "/prefs.sqlite-journal"));
    dump = RunGame("--dump-prefs --data-dir " + data);
    ASSERT_EQ(dump.code, 0) << dump.err;
    // In SQLite's rollback mode, deleting the journal is what completes a commit. With the journal
    // left behind, the next reader rolls the change back, so coins is 3 again and not the 4 being
    // saved.
    EXPECT_EQ(nlohmann::json::parse(dump.out)["coins"], 3);
    RunResult run = RunGame("--headless --seconds 0.1 --scene Empty --data-dir " + data + " " + kAssets);
    EXPECT_EQ(run.code, 0) << run.err;
    std::filesystem::remove_all(data);
}

}  // namespace
