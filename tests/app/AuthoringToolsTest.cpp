// The level authoring tools as a designer runs them: the level check over the shipped levels
// and over a fixture with broken devices, and the terrain's quarter turn on a small grid.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "RunTest.h"
#include "app/tools/terrainrotate/TerrainRotator.h"

namespace {

// Runs the level check through the shell with both output streams sent to files in a temporary
// folder, reads them back and removes the folder. The arguments are pasted in unquoted, so the
// shell splits them at spaces.
apptest::RunResult RunLevelCheck(const std::string& args) {
    const std::string base = apptest::TempDir("levelcheck");
    std::filesystem::create_directories(base);
    const std::string cmd = std::string(LEVELCHECK_EXE) + " " + args + " >" + base + "/out 2>" + base + "/err </dev/null";
    const int status = std::system(cmd.c_str());
    apptest::RunResult r;
    // std::system returns a wait status, not the exit code, so the code has to be unpacked from
    // it; a shell that did not exit normally gives -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = apptest::ReadFile(base + "/out");
    r.err = apptest::ReadFile(base + "/err");
    std::filesystem::remove_all(base);
    return r;
}

// A newline at the end of the text adds no empty last line: "a\nb\n" gives two lines, which the
// line counts in the tests rely on.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(LevelCheck, EveryShippedLevelIsSound) {
    const apptest::RunResult r = RunLevelCheck("");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // Without this count, a run that printed nothing would pass the loop below.
    EXPECT_GE(lines.size(), 20u) << "one line per level of the list";
    for (const std::string& line : lines) EXPECT_NE(line.find(": ok ("), std::string::npos) << line;
}

TEST(LevelCheck, ABrokenLevelFailsNamingItsFileAndFields) {
    const apptest::RunResult r = RunLevelCheck(std::string("--assets ") + LEVELCHECK_FIXTURE);
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    // The two lines are indexed below, so a different count must stop the test here.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_NE(lines[0].find("scenes/Level1.json: ok"), std::string::npos) << lines[0];
    const std::string& broken = lines[1];
    // Searching backwards from position 0 can match only at the start, so this tests that the line
    // begins with the text.
    EXPECT_EQ(broken.rfind("scenes/BrokenDevices.json: FAIL", 0), 0u) << broken;
    // All four problems are looked for in the same line, so the tool must go on checking a level
    // after its first problem.
    for (const char* what : {"Portal 'PortalWithoutExit' field teleportLocation: not set",
                             "MovingPlatform 'PlatformWithoutStandingVolume' field standingTrigger: not set",
                             "CoinTriggerObject 'Pad' field coinTriggerCreatorPrefab",
                             "1 stars but no StarCollectionManager"})
        EXPECT_NE(broken.find(what), std::string::npos) << "missing: " << what << "\nin: " << broken;
}

// Exit code 2 sets a wrong command line apart from 1, a level that failed the check.
TEST(LevelCheck, RefusesAnUnknownFlag) { EXPECT_EQ(RunLevelCheck("--frobnicate").code, 2); }

TEST(TerrainRotator, AQuarterTurnMovesEveryGridCellAndTree) {
    terrain::TerrainData data;
    data.height = 10;
    // heights[row][column] = row * 10 + column, on a 3 x 3 grid (fractions of the height / 100).
    for (int r = 0; r < 3; ++r) {
        // Row 1, column 2, for example, gets (10 + 2) / 100 = 0.12, so each cell has its own value
        // and a misplaced one shows.
        data.heights.emplace_back();
        for (int c = 0; c < 3; ++c) data.heights.back().push_back(static_cast<float>(r * 10 + c) / 100);
    }
    data.splat = {{{1, 2}, {3, 4}}};
    data.details = {{{0, 0, 1}, {0, 0, 0}, {0, 0, 0}}};
    data.trees = {{0.0f, 0.0f, 0}, {1.0f, 0.5f, 0}};
    // The rotator works on data in place, so the copy keeps the unturned terrain for the last
    // comparison.
    const terrain::TerrainData original = data;
    std::string error;
    ASSERT_TRUE(terrain::TerrainRotator(data).rotate(error)) << error;
    // New cell at row n-1-i, column j is the old cell at row j, column i.
    const terrain::Grid heights = {{0.02f, 0.12f, 0.22f}, {0.01f, 0.11f, 0.21f}, {0.00f, 0.10f, 0.20f}};
    // With n = 3, the new cell [0][0] comes from i = 2, j = 0, which is the old cell [0][2] =
    // 0.02.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(data.heights[r][c], heights[r][c]) << r << "," << c;
    EXPECT_EQ(data.splat[0], (terrain::Grid{{2, 4}, {1, 3}}));
    // The single 1 at row 0, column 2 moves to row 2 - 2 = 0, column 0.
    EXPECT_EQ(data.details[0], (terrain::Grid{{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    // (x, z) becomes (1 - z, x), the height read again from the turned grid.
    EXPECT_FLOAT_EQ(data.trees[0].x, 1);
    EXPECT_FLOAT_EQ(data.trees[0].z, 0);
    EXPECT_FLOAT_EQ(data.trees[0].y, terrain::SampleHeight(data.heights, 1, 0));
    // The tree at x = 1, z = 0 stands on row 0, column 2 of the turned grid, which holds 0.22.
    EXPECT_FLOAT_EQ(data.trees[0].y, 0.22f);
    EXPECT_FLOAT_EQ(data.trees[1].x, 0.5f);
    EXPECT_FLOAT_EQ(data.trees[1].z, 1);
    // The second tree went from x = 1, z = 0.5 to x = 0.5, z = 1, which is row 2, column 1 of the
    // turned grid: 0.10.
    EXPECT_FLOAT_EQ(data.trees[1].y, 0.10f);
    // Four quarter turns give the terrain back.
    terrain::TerrainData again = data;
    // The copy has been turned once already, so three more make four. The grids can be compared
    // exactly because a turn moves their values without computing new ones.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(terrain::TerrainRotator(again).rotate(error));
    EXPECT_EQ(again.heights, original.heights);
    EXPECT_EQ(again.splat, original.splat);
    EXPECT_EQ(again.details, original.details);
}

TEST(TerrainRotator, ARaggedGridIsRefusedAndNothingChanges) {
    terrain::TerrainData data;
    // The second row is one cell short of the first.
    data.heights = {{0, 1}, {2}};
    const terrain::TerrainData before = data;
    std::string error;
    EXPECT_FALSE(terrain::TerrainRotator(data).rotate(error));
    EXPECT_NE(error.find("heights"), std::string::npos) << error;
    EXPECT_EQ(data.heights, before.heights);
}

TEST(TerrainRotator, ABadAssetNamesItsFileAndField) {
    std::string error;
    terrain::TerrainData data;
    EXPECT_FALSE(terrain::ReadTerrain(nlohmann::json::parse(R"({"heights": [[0, "x"]]})"), "t.json", data, error));
    // The whole message is compared: the file name passed in, then the path of the bad row, then
    // what was expected there.
    EXPECT_EQ(error, "t.json: heights[0]: expected numbers");
    EXPECT_FALSE(terrain::ReadTerrain(nlohmann::json::parse(R"({"trees": [{"x": 1}]})"), "t.json", data, error));
    EXPECT_NE(error.find("t.json: trees[0]"), std::string::npos) << error;
}

}  // namespace
