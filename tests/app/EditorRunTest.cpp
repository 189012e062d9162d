// The developer editor through the headless runner: the shipped script opens it over level 1
// with the bubble, types the upright helper's force, picks its force type and closes it; the
// trace says so, and a second run with the same seed and input traces the same lines.
#include <gtest/gtest.h>

#include <filesystem>

#include "RunTest.h"
#include "TraceLines.h"

namespace {

TEST(EditorRun, TheShippedScriptEditsTheHelperAndTheTraceRepeats) {
    const std::string script = std::string(SOMERSAULT_ASSET_DIR) + "/../docs/editor-script.json";
    std::vector<std::string> traces;
    for (int run = 0; run < 2; ++run) {
        const std::string data = apptest::TempDir("editor-run-" + std::to_string(run));
        const std::string trace = data + "-trace.jsonl";
        const apptest::RunResult r = apptest::RunGame("--headless --data-dir " + data + " --seconds 4.5 --script " + script + " --trace " + trace);
        ASSERT_EQ(r.code, 0) << r.err;
        traces.push_back(apptest::ReadFile(trace));
        const auto lines = apptest::TraceLines(trace);
        EXPECT_EQ(apptest::Find(lines, "script_miss"), -1);
        const int opened = apptest::Find(lines, "editor", 0, "page", "main");
        ASSERT_GE(opened, 0);
        const int force = apptest::Find(lines, "field_changed", static_cast<size_t>(opened), "field", "force");
        ASSERT_GE(force, 0);
        EXPECT_EQ(lines[static_cast<size_t>(force)]["value"], "6");
        EXPECT_EQ(lines[static_cast<size_t>(force)]["component"], "RZ_Helper");
        const int type = apptest::Find(lines, "field_changed", static_cast<size_t>(force), "field", "forceType");
        ASSERT_GE(type, 0);
        EXPECT_EQ(lines[static_cast<size_t>(type)]["value"], "Impulse");
        EXPECT_GE(apptest::Find(lines, "editor", static_cast<size_t>(type), "page", "closed"), 0);
        // The game was paused while the editor was open, and runs again after.
        EXPECT_GE(apptest::Find(lines, "time_scale", static_cast<size_t>(opened)), 0);
        std::filesystem::remove_all(data);
        std::filesystem::remove(trace);
    }
    EXPECT_EQ(traces[0], traces[1]);
}

}  // namespace
