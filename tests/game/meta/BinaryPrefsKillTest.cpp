// A process killed at a random moment while it saves: every key then holds the value of the
// last save that finished or of the one under way, never a torn or mixed file. The child tells
// the parent through a pipe which save it starts and which it finished; the parent kills it
// after a random delay, then reads the folder as the next launch would.
//
// META_KILL_TRIALS sets the number of kills (scripts/meta-kill-trials runs many more).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "game/meta/BinaryPrefs.h"
#include "game/meta/BinaryUtility.h"
#include "tests/game/meta/MetaTestKit.h"

using game::BinaryPrefs;
using game::BinaryUtility;
using game::BinaryValue;

namespace {

const char* const kKeys[] = {"b_flag", "d_seconds", "f_ratio", "i_level", "r_record", "s_text"};

// What save number `g` writes under each key: one of every type, the text long enough that a
// write takes a while.
BinaryValue ValueOf(const std::string& key, uint32_t g) {
    switch (key[0]) {
        case 'b': return g % 2 == 1;
        case 'd': return g * 0.25;
        case 'f': return static_cast<float>(g) * 0.5f;
        case 'i': return static_cast<int32_t>(g);
        case 'r': {
            kit::SavedRun run{static_cast<int>(g), g * 2.0, "run " + std::to_string(g)};
            game::BinaryRecord r{"SavedRun", nlohmann::json::object()};
            eng::SaveContext ctx;
            eng::SaveFields(eng::TypeOf<kit::SavedRun>(), &run, r.fields, ctx);
            return r;
        }
        default: return std::string(64 * 1024, static_cast<char>('a' + g % 26)) + std::to_string(g);
    }
}

void Announce(int fd, char what, uint32_t g) {
    char msg[5] = {what};
    std::memcpy(msg + 1, &g, 4);
    (void)!::write(fd, msg, 5);  // one write of 5 bytes: atomic on a pipe
}

[[noreturn]] void SaveForever(const std::string& dir, int fd, uint32_t first) {
    auto engine = kit::MakeMetaEngine(dir);
    for (uint32_t g = first;; ++g) {
        for (const char* key : kKeys) BinaryPrefs::AddKey(key, ValueOf(key, g));
        Announce(fd, 'S', g);
        if (!BinaryPrefs::ForceSave()) _exit(3);
        Announce(fd, 'D', g);
    }
}

int Trials() {
    const char* env = std::getenv("META_KILL_TRIALS");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 200;
}

TEST(MetaStoreKill, EveryKeyHoldsItsOldOrItsNewValueAfterAKillAtAnyMoment) {
    kit::TempDir dir;
    std::mt19937 rng(20261224);
    std::map<std::string, BinaryValue> before;  // what the folder held after the last trial
    int finishedSaves = 0, killsMidSave = 0;
    const int trials = Trials();
    for (int trial = 0; trial < trials; ++trial) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const uint32_t first = static_cast<uint32_t>(trial) * 100000u + 1;
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveForever(dir.Str(), pipeFds[1], first);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 80000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

        // Every message the child sent before it died.
        std::optional<uint32_t> started, done;
        char msg[5];
        while (::read(pipeFds[0], msg, 5) == 5) {
            uint32_t g;
            std::memcpy(&g, msg + 1, 4);
            (msg[0] == 'S' ? started : done) = g;
        }
        ::close(pipeFds[0]);
        if (done) finishedSaves += 1;
        if (started && started != done) killsMidSave += 1;

        auto reader = kit::MakeMetaEngine(dir.Str());
        eng::LogCapture log;
        std::map<std::string, BinaryValue> now;
        for (const char* key : kKeys) {
            std::optional<BinaryValue> v = BinaryUtility::BinaryProcessGet(key);
            // The old value: the last finished save's, else what the folder held before (maybe nothing).
            std::optional<BinaryValue> old;
            if (done) old = ValueOf(key, *done);
            else if (before.count(key)) old = before.at(key);
            std::optional<BinaryValue> fresh;
            if (started && started != done) fresh = ValueOf(key, *started);
            if (!v) {
                ASSERT_FALSE(old) << key << " is unreadable or gone after a kill (trial " << trial << ")";
                continue;
            }
            ASSERT_TRUE(*v == old || *v == fresh) << key << " holds neither its old nor its new value (trial " << trial << ")";
            now[key] = *v;
        }
        EXPECT_EQ(BinaryPrefs::GetAll().size(), now.size()) << "a leftover temporary file was read as a key";
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
        before = now;
    }
    // The kills must have landed both inside saves and after finished ones, or nothing was shown.
    EXPECT_GT(killsMidSave, 0);
    EXPECT_GT(finishedSaves, 0);
}

}  // namespace
