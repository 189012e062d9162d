// Automatic quality in whole headless runs from the boot scene, as the built-in player plays.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "RunTest.h"
#include "TraceLines.h"

namespace {

using namespace apptest;

// Keeps the order of the trace, so q[0] in the tests below is the first quality decision of a run
// and q[1] the next.
std::vector<nlohmann::json> QualityLines(const std::string& trace) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& l : TraceLines(trace))
        if (l["event"] == "quality") out.push_back(l);
    return out;
}

TEST(QualityRun, BadWindowAndDeviceFlagsExitWithTwoAndOneLine) {
    // TempDir only clears a path and creates nothing, so the folder can exist after a run only if
    // the game made it; the last check in the loop rests on that.
    std::string data = TempDir("quality-bad");
    std::string badKey = TempDir("device-badkey.json");
    std::ofstream(badKey) << R"({"systemMemoryMB": 2048, "gpuFlavour": 3})";
    std::string badValue = TempDir("device-badvalue.json");
    std::ofstream(badValue) << R"({"frameSeconds": -1})";
    std::string notJson = TempDir("device-notjson.json");
    std::ofstream(notJson) << "{";
    struct Case {
        std::string args, mentions;
    };
    // The first five cases leave out --headless so that the size alone is at fault: no height, a
    // zero, a third part, a negative and a huge width. The sixth gives a good size, 540x960, and
    // is refused because it comes with --headless. The device cases must name the file when it
    // cannot be opened or parsed, but the key when the JSON itself is sound.
    for (const Case& c : {Case{"--window 540", "--window"}, Case{"--window 0x960", "--window"}, Case{"--window 540x960x2", "--window"},
                          Case{"--window -540x960", "--window"}, Case{"--window 99999x960", "--window"},
                          Case{"--headless --window 540x960", "--window"}, Case{"--headless --device /nonexistent/d.json", "/nonexistent/d.json"},
                          Case{"--headless --device " + badKey, "gpuFlavour"}, Case{"--headless --device " + badValue, "frameSeconds"},
                          Case{"--headless --device " + notJson, notJson}}) {
        RunResult r = RunGame("--seconds 1 --data-dir " + data + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << " -> " << r.err;
        // Exactly one newline: a second message or a usage text after the error would fail here.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(std::filesystem::exists(data)) << c.args << " wrote to the data folder";
    }
    for (const std::string& f : {badKey, badValue, notJson}) std::filesystem::remove_all(f);
}

// A headless run has no graphics device: it ranks in the middle, and a device posed as drawing
// 10 frames a second steps the level down after two low samples, and no further at the bottom; the next launch
// starts from the level saved at closing.
TEST(QualityRun, ASlowDeviceStepsTheQualityDownAndTheLevelIsReusedNextTime) {
    std::string data = TempDir("quality-slow");
    std::string trace = TempDir("quality-slow.jsonl");
    std::string slow = TempDir("device-slow.json");
    // The model name is there to be found again in the analytics file below.
    std::ofstream(slow) << R"({"frameSeconds": 0.1, "deviceModel": "Slow phone"})";
    RunResult r = RunGame("--headless --autoplay --seconds 14 --data-dir " + data + " --device " + slow + " --trace " + trace);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<nlohmann::json> q = QualityLines(trace);
    // Guards the q[1] reads, and the exact count shows that the drop from level 1 to 0 is the only
    // step: 14 seconds of slow frames add no third line.
    ASSERT_EQ(q.size(), 2u) << "the bottom holds: " << ReadFile(trace).substr(0, 2000);
    EXPECT_EQ(q[0]["reason"], "rank");
    EXPECT_EQ(q[0]["level"], 1);
    EXPECT_EQ(q[1]["reason"], "fps_low");
    EXPECT_EQ(q[1]["level"], 0);
    EXPECT_EQ(q[1]["name"], "Low");
    const std::string analytics = ReadFile(data + "/analytics.jsonl");
    EXPECT_NE(analytics.find("FirstLaunchRanking"), std::string::npos);
    EXPECT_NE(analytics.find("Slow phone"), std::string::npos);
    EXPECT_NE(analytics.find("ClosureRanking"), std::string::npos);

    // Only the trace is cleared; the data folder stays, because it carries the saved level into
    // the second launch. That launch gets no --device, so its level 0 comes from the save and not
    // from slow frames.
    std::filesystem::remove_all(trace);
    r = RunGame("--headless --autoplay --seconds 4 --data-dir " + data + " --trace " + trace);
    ASSERT_EQ(r.code, 0) << r.err;
    q = QualityLines(trace);
    // Only the first decision is checked, as the level may change later in this run.
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(q[0]["reason"], "saved");
    EXPECT_EQ(q[0]["level"], 0);
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(trace);
    std::filesystem::remove_all(slow);
}

}  // namespace
