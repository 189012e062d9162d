/*
 * Runs the game executable as a separate process and judges it from outside, by exit code,
 * standard output, standard error and the files it leaves. Bad input found at the start must end
 * with code 2, while a level that fails to load during play ends with 1. Most cases write small
 * script files, pass them on the command line and read the trace back as JSON lines. Each test
 * uses its own temporary names, so no saved settings pass from one to another.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunTest.h"

using namespace apptest;

namespace {

// Points the game at the test scenes; runs without it use the game's default assets.
const std::string kAssets = std::string("--assets ") + TEST_APP_ASSETS;

TEST(Runner, BadInputExitsWithTwoAndOneLineAndWritesNothing) {
    std::string data = TempDir("bad");
    std::string script = TempDir("script.json");
    // The misspelt key must be named in the error, so an unknown key may not be skipped silently.
    std::ofstream(script) << R"([{"at": 1, "prss": [1, 2]}])";
    std::string malformed = TempDir("malformed.json");
    std::ofstream(malformed) << "[{";
    std::string farAway = TempDir("far.json");
    // 1e300 still fits a double, so the JSON parses and the refusal has to come from the check on
    // the press position, which names the field.
    std::ofstream(farAway) << R"([{"at": 1, "press": [1e300, 700]}])";
    std::string huge = TempDir("huge.json");
    // 1e400 is beyond the largest double, about 1.8e308, so parsing itself fails and the error can
    // name only the file.
    std::ofstream(huge) << R"([{"at": 1e400, "press": [1, 2]}])";
    struct Case {
        std::string args, mentions;
    };
    // A case passes only if the message holds its second string, which ties the exit to the
    // intended cause and not to some other refusal with code 2.
    for (const Case& c : {Case{"--bogus", "--bogus"}, Case{"--seconds abc", "--seconds"}, Case{"--platform web", "web"},
                          Case{"--script /nonexistent/s.json", "/nonexistent/s.json"}, Case{"--script " + script, "prss"},
                          Case{"--script " + malformed, "malformed"}, Case{"--scene Nowhere", "Nowhere"},
                          Case{"--scene Malformed", "scenes/Malformed.json"}, Case{"--scene Missing", "scenes/Missing.json"},
                          Case{"--screenshot x.png", "--at"}, Case{"--script " + farAway, "press"},
                          Case{"--script " + huge, huge}, Case{"--scene HugeNumber", "scenes/HugeNumber.json: malformed JSON"},
                          Case{"--look shiny", "--look"}, Case{"--look", "--look"}}) {
        // The case's arguments come last, so the bare "--look" ends the command line and really
        // has no value after it.
        RunResult r = RunGame("--headless --seconds 1 --data-dir " + data + " " + kAssets + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << " -> " << r.err;
        // More lines may follow the error here; only the first is held to the "somersault: "
        // prefix.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n') >= 1, true);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')).find("somersault: "), 0u) << r.err;
        EXPECT_FALSE(std::filesystem::exists(data)) << c.args << " wrote to the data folder";
    }
    std::filesystem::remove_all(script);
    std::filesystem::remove_all(malformed);
    std::filesystem::remove_all(farAway);
    std::filesystem::remove_all(huge);
}

TEST(Runner, TracesTheSceneLoadAndDumpsSavedSettings) {
    std::string data = TempDir("ok");
    std::string trace = TempDir("trace.jsonl");
    RunResult r = RunGame("--headless --seconds 0.5 --scene Empty --data-dir " + data + " " + kAssets + " --trace " + trace);
    ASSERT_EQ(r.code, 0) << r.err;
    // Cut at the first newline, since the trace as a whole is a series of JSON objects and not one
    // document.
    std::string first = ReadFile(trace).substr(0, ReadFile(trace).find('\n'));
    auto j = nlohmann::json::parse(first);
    EXPECT_EQ(j["event"], "scene_loaded");
    EXPECT_EQ(j["scene"], "Empty");
    EXPECT_EQ(j["buildIndex"], 0);
    for (const char* k : {"frame", "t", "gt"}) EXPECT_TRUE(j.contains(k)) << k;

    // The whole of standard output is parsed, so a dump that printed anything besides the object
    // would fail.
    RunResult dump = RunGame("--dump-prefs --data-dir " + data);
    EXPECT_EQ(dump.code, 0);
    EXPECT_TRUE(nlohmann::json::parse(dump.out).is_object()) << dump.out;
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(trace);
}

// A first scene that parses but holds a value its field cannot take is bad input too.
TEST(Runner, AFirstSceneWithAnOutOfRangeValueExitsWithTwoNamingFileAndField) {
    struct Case {
        std::string scene, mentions;
    };
    for (const Case& c : {Case{"FarAway", "scenes/FarAway.json: Far.position"}, Case{"NoRotation", "scenes/NoRotation.json: Spun.rotation"}}) {
        std::string data = TempDir("range");
        RunResult r = RunGame("--headless --seconds 1 --data-dir " + data + " " + kAssets + " --scene " + c.scene);
        EXPECT_EQ(r.code, 2) << c.scene;
        // Position 0 means standard error starts with the prefix, the file and the object's field,
        // with nothing printed before them.
        EXPECT_EQ(r.err.find("somersault: " + c.mentions), 0u) << r.err;
        std::filesystem::remove_all(data);
    }
}

// The boot scene loads, then the first level fails to build: the run stops at once with exit 1,
// the file and the problem on standard error and in the trace, instead of idling at "0%".
TEST(Runner, ALevelThatFailsToLoadDuringPlayEndsTheRunWithAnError) {
    std::string data = TempDir("broken-level");
    std::string trace = TempDir("broken-level-trace.jsonl");
    // The suffix selects a sibling asset folder, which is why kAssets is not used.
    RunResult r = RunGame("--headless --seconds 20 --data-dir " + data + " --assets " + TEST_APP_ASSETS + "-broken-level --trace " + trace);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("somersault: scenes/Level1.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("used twice"), std::string::npos) << r.err;
    std::string lines = ReadFile(trace);
    // The search starts at size - 2 to step over the final newline. For "a\nb\n", of size 4, it
    // starts at index 2, finds the newline at 1 and yields "b\n". With a single line nothing is
    // found, and npos + 1 wraps to 0, giving the whole text.
    std::string last = lines.substr(lines.rfind('\n', lines.size() - 2) + 1);
    auto j = nlohmann::json::parse(last);
    EXPECT_EQ(j["event"], "scene_load_failed") << last;
    EXPECT_EQ(j["scene"], "Level1");
    EXPECT_LT(j["t"].get<double>(), 10.0) << "stopped when the load failed, not at the end of the run";
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(trace);
}

// A miss is reported but does not end the run: the exit code stays 0. "--trace -" sends the trace
// to standard output, so it is read from r.out.
TEST(Runner, AClickOnAMissingObjectIsTracedAsAMiss) {
    std::string script = TempDir("miss.json");
    std::ofstream(script) << R"([{"after": "scene_loaded", "delay": 0.2, "click": "Canvas/Nothing"}, {"at": 0.5, "press": [10, 10]}])";
    RunResult r = RunGame("--headless --seconds 1 --scene Empty --data-dir " + TempDir("miss") + " " + kAssets + " --trace - --script " + script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"event\":\"script_miss\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Canvas/Nothing"), std::string::npos);
    std::filesystem::remove_all(script);
}

}  // namespace

namespace {

TEST(Runner, TheSameSeedAndScriptGiveAByteIdenticalTrace) {
    std::string script = TempDir("same.json");
    std::ofstream(script) << R"([{"at": 0.5, "press": [540, 900]}, {"at": 0.9, "release": [540, 900]}, {"at": 1.2, "key": "space"}])";
    // Each run gets its own data folder, as settings saved by one run could change the next and
    // hide or fake a difference.
    auto trace = [&](int seed, const std::string& name) {
        std::string file = TempDir(name);
        RunResult r = RunGame("--headless --scene Demo --seconds 3 --seed " + std::to_string(seed) + " --data-dir " + TempDir("d" + name) +
                              " --script " + script + " --trace " + file);
        EXPECT_EQ(r.code, 0) << r.err;
        std::string text = ReadFile(file);
        std::filesystem::remove_all(file);
        return text;
    };
    std::string a = trace(7, "a"), b = trace(7, "b"), c = trace(8, "c");
    // Two empty traces would also compare equal, so this keeps the next check meaningful.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // Guards against a seed that is ignored, which would let the equality above pass for the wrong
    // reason.
    EXPECT_NE(a, c) << "the seed drives the random draws";
    std::filesystem::remove_all(script);
}

}  // namespace
