// Saved settings under the faults a player's machine meets: a kill at the instant a save becomes
// final, a folder that cannot be written, a full disk, a second copy of the game, damaged rows.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "support/FaultyFiles.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using testsupport::FaultyFiles;

std::string FreshDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("prefs-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(p);
    return p.string();
}

// Runs `body` in a child process and gives its exit code: 0 when every check there held.
int InChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
#define CHILD_CHECK(condition)                                                             \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #condition); \
            return 1;                                                                      \
        }                                                                                  \
    } while (0)

// What the disk holds now, read as the next start of the game would.
nlohmann::json OnDisk(const std::string& dir) {
    Prefs p;
    std::string err;
    if (!p.OpenReadOnly(dir, &err)) return {{"unreadable", err}};
    return p.ToJson();
}

// Commits until the store has caught up (its back-off skips some calls), bounded.
bool CommitUntilWritten(Prefs& p) {
    for (int i = 0; i < 1000; ++i)
        if (p.Commit()) return true;
    return false;
}

TEST(SavedSettingsKill, AKillWhileTheJournalIsDeletedLeavesTheLastGoodState) {
    std::string dir = FreshDir("journal");
    {
        Prefs p;
        ASSERT_TRUE(p.Open(dir));
        p.SetInt("coins", 1);
        p.SetString("skin", "red");
        ASSERT_TRUE(p.Commit());
    }
    int code = InChild([&] {
        FaultyFiles::Install();
        Prefs p;
        CHILD_CHECK(p.Open(dir));
        p.SetInt("coins", 2);
        p.SetString("skin", "blue");
        FaultyFiles::dieOnJournalDelete = true;
        p.Commit();
        return 3;  // the commit should never have returned
    });
    ASSERT_EQ(code, 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(dir + "/prefs.sqlite-journal")) << "the kill should leave the journal behind";

    // The dump (a reader) and the game (a writer) both see the state before the interrupted save.
    EXPECT_EQ(OnDisk(dir), nlohmann::json({{"coins", 1}, {"skin", "red"}}));
    Prefs p;
    std::string err;
    ASSERT_TRUE(p.Open(dir, &err)) << err;
    EXPECT_EQ(p.ToJson(), nlohmann::json({{"coins", 1}, {"skin", "red"}}));
    p.SetInt("coins", 3);
    EXPECT_TRUE(p.Commit());
    EXPECT_EQ(OnDisk(dir)["coins"], 3);
    fs::remove_all(dir);
}

TEST(SavedSettingsFailures, AReadOnlyFolderKeepsTheChangesWarnsOnceAndCatchesUpLater) {
    std::string dir = FreshDir("readonly");
    {
        Prefs p;
        ASSERT_TRUE(p.Open(dir));
        p.SetInt("a", 1);
        ASSERT_TRUE(p.Commit());
    }
    // Root writes anywhere, so the child takes an ordinary user's identity for the read-only part.
    bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown((dir + "/prefs.sqlite").c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    int code = InChild([&] {
        if (root) {
            CHILD_CHECK(setegid(65534) == 0 && seteuid(65534) == 0);
        }
        LogCapture log;
        Prefs p;
        CHILD_CHECK(p.Open(dir));
        p.SetInt("a", 2);
        p.SetString("b", "kept");
        for (int i = 0; i < 20; ++i) CHILD_CHECK(!p.Commit());
        CHILD_CHECK(log.Count(LogLevel::Warning, "cannot write") == 1);
        CHILD_CHECK(OnDisk(dir) == nlohmann::json({{"a", 1}}));
        CHILD_CHECK(p.GetInt("a") == 2 && p.GetString("b") == "kept");

        if (root) {
            CHILD_CHECK(seteuid(0) == 0 && setegid(0) == 0);
        }
        CHILD_CHECK(chmod(dir.c_str(), 0755) == 0);
        CHILD_CHECK(CommitUntilWritten(p));
        CHILD_CHECK(log.Count(LogLevel::Warning, "written again") == 1);
        CHILD_CHECK(OnDisk(dir) == nlohmann::json({{"a", 2}, {"b", "kept"}}));
        return 0;
    });
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(code, 0);
    fs::remove_all(dir);
}

// A full disk may strike at any write of a commit: the journal's, the database's, or the
// rollback's own. Whatever the point, the disk holds the old state or the new one, whole.
TEST(SavedSettingsFailures, AFullDiskAtAnyWriteNeverLeavesAPartialState) {
    FaultyFiles::Install();
    const nlohmann::json before = {{"coins", 10}, {"name", "old"}};
    for (int allowed = 0; allowed < 24; ++allowed) {
        std::string dir = FreshDir("full");
        {
            Prefs p;
            ASSERT_TRUE(p.Open(dir));
            p.SetInt("coins", 10);
            p.SetString("name", "old");
            ASSERT_TRUE(p.Commit());
        }
        Prefs p;
        ASSERT_TRUE(p.Open(dir));
        p.SetInt("coins", 20);
        p.SetString("name", std::string(6000, 'n'));  // spans pages, so the commit writes several
        for (int i = 0; i < 40; ++i) p.SetInt("level_" + std::to_string(i), i);
        nlohmann::json after = p.ToJson();

        LogCapture log;
        FaultyFiles::writesLeft = allowed;
        bool written = p.Commit();
        FaultyFiles::writesLeft = -1;
        nlohmann::json disk = OnDisk(dir);
        EXPECT_TRUE(disk == (written ? after : before)) << "after " << allowed << " writes: " << disk.dump().substr(0, 200);
        EXPECT_FALSE(log.Contains("no transaction is active")) << allowed;
        if (!written) {
            EXPECT_EQ(log.Count(LogLevel::Warning, "kept in memory"), 1) << allowed;
            EXPECT_TRUE(CommitUntilWritten(p)) << allowed;
            EXPECT_EQ(OnDisk(dir), after) << allowed;
        }
        fs::remove_all(dir);
    }
    FaultyFiles::Uninstall();
}

// The same on a real file system that runs out of room: a small private tmpfs, where the
// machine lets the test mount one (root in a fresh mount namespace).
TEST(SavedSettingsFailures, ARealFullDiskKeepsTheChangesUntilThereIsRoom) {
    std::string dir = FreshDir("tmpfs");
    fs::create_directories(dir);
    int code = InChild([&] {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0)
            return 77;
        LogCapture log;
        Prefs p;
        CHILD_CHECK(p.Open(dir));
        p.SetInt("coins", 1);
        CHILD_CHECK(p.Commit());
        {
            std::ofstream filler(dir + "/filler", std::ios::binary);
            std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
        }
        p.SetInt("coins", 2);
        for (int i = 0; i < 20; ++i) p.SetString("note_" + std::to_string(i), std::string(3000, 'a' + i % 26));
        nlohmann::json after = p.ToJson();
        CHILD_CHECK(!p.Commit());
        CHILD_CHECK(log.Count(LogLevel::Warning, "kept in memory") == 1);
        CHILD_CHECK(OnDisk(dir) == nlohmann::json({{"coins", 1}}));
        fs::remove(dir + "/filler");
        CHILD_CHECK(CommitUntilWritten(p));
        CHILD_CHECK(OnDisk(dir) == after);
        return 0;
    });
    fs::remove_all(dir);
    if (code == 77) GTEST_SKIP() << "this machine does not let the test mount a small file system";
    EXPECT_EQ(code, 0);
}

TEST(SavedSettingsInstances, ASecondProcessOnTheSameFolderIsRefusedUntilTheFirstEnds) {
    std::string dir = FreshDir("lock");
    auto first = std::make_unique<Prefs>();
    std::string err;
    ASSERT_TRUE(first->OpenExclusive(dir, &err)) << err;
    first->SetInt("launches", 1);
    ASSERT_TRUE(first->Commit());

    // The lock belongs to the open file, so another process and another store in this one are alike.
    int code = InChild([&] {
        Prefs second;
        std::string why;
        bool inUse = false;
        CHILD_CHECK(!second.OpenExclusive(dir, &why, &inUse));
        CHILD_CHECK(inUse);
        CHILD_CHECK(why.find(dir) != std::string::npos && why.find("in use") != std::string::npos);
        return 0;
    });
    EXPECT_EQ(code, 0);
    Prefs same;
    EXPECT_FALSE(same.OpenExclusive(dir));

    first.reset();
    Prefs later;
    ASSERT_TRUE(later.OpenExclusive(dir, &err)) << err;
    EXPECT_EQ(later.GetInt("launches"), 1);
    fs::remove_all(dir);
}

TEST(SavedSettingsDamage, RowsWithoutAKeyOrWithInvalidTextOrHugeNumbersAreReadSafely) {
    std::string dir = FreshDir("damaged");
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);"
                           "INSERT INTO prefs VALUES (NULL, 0, 5, NULL, NULL);"
                           "INSERT INTO prefs VALUES (CAST(X'C328FF' AS TEXT), 2, NULL, NULL, CAST(X'E282' AS TEXT));"
                           "INSERT INTO prefs VALUES ('big', 0, 99999999999, NULL, NULL);"
                           "INSERT INTO prefs VALUES ('small', 0, -99999999999, NULL, NULL);"
                           "INSERT INTO prefs VALUES ('huge', 1, NULL, 1e300, NULL);"
                           "INSERT INTO prefs VALUES ('nostring', 2, NULL, NULL, NULL);"
                           "INSERT INTO prefs VALUES ('ok', 0, 7, NULL, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    Prefs p;
    std::string err;
    ASSERT_TRUE(p.Open(dir, &err)) << err;
    EXPECT_EQ(log.Count(LogLevel::Warning, "without a key"), 1);
    EXPECT_EQ(p.GetInt("ok"), 7);
    EXPECT_EQ(p.GetInt("big"), INT_MAX);
    EXPECT_EQ(p.GetInt("small"), INT_MIN);
    EXPECT_TRUE(std::isinf(p.GetFloat("huge")));
    EXPECT_EQ(p.GetString("nostring", "x"), "");
    EXPECT_EQ(p.GetString("\xC3\x28\xFF"), "\xE2\x82") << "bytes come back as they were saved";
    std::string dumped;
    EXPECT_NO_THROW(dumped = p.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    EXPECT_NE(dumped.find("\"ok\":7"), std::string::npos) << dumped;
    // A damaged store still takes new saves.
    p.SetInt("ok", 8);
    EXPECT_TRUE(p.Commit());
    EXPECT_EQ(OnDisk(dir)["ok"], 8);
    fs::remove_all(dir);
}

TEST(SavedSettingsEvents, EachWriteIsAnnouncedWithItsValuesAndConfirmedOnceDurable) {
    std::string dir = FreshDir("events");
    Prefs p;
    ASSERT_TRUE(p.Open(dir));
    std::vector<std::pair<std::string, nlohmann::json>> events;
    p.onWrite = [&](std::string_view e, const nlohmann::ordered_json& f) { events.emplace_back(std::string(e), nlohmann::json::parse(f.dump())); };
    p.SetInt("a", 1);
    p.SetFloat("b", 0.5f);
    ASSERT_TRUE(p.Commit());
    p.DeleteKey("a");
    ASSERT_TRUE(p.Commit());
    EXPECT_TRUE(p.Commit()) << "nothing pending writes nothing";
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].first, "prefs_saving");
    EXPECT_EQ(events[0].second, nlohmann::json({{"values", {{"a", 1}, {"b", 0.5}}}}));
    EXPECT_EQ(events[1].first, "prefs_saved");
    EXPECT_EQ(events[2].second, nlohmann::json({{"values", {{"a", nullptr}}}}));
    EXPECT_EQ(events[3].first, "prefs_saved");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace eng
