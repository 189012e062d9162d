// Command-line options of the game executable. Parsing never touches the data folder; a bad
// option yields a one-line message and exit code 2.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace somersault {

constexpr double kDefaultHeadlessSeconds = 10;  // a headless run without --seconds
constexpr double kMaxSeconds = 1e6;              // about 11 days of game time: any longer is a typo

struct Options {
    bool headless = false;
    std::string dataDir;  // empty: the user's data folder (XDG)
    std::string assetDir;  // empty: the installed asset folder
    std::string scene;    // empty: the boot scene (build index 0)
    std::optional<double> seconds;
    uint64_t seed = 1;
    std::string platform = "desktop";
    std::string cohort;
    std::string scriptFile;
    std::string traceFile;
    bool dumpPrefs = false;
    std::string screenshotFile;
    std::optional<double> screenshotAt;
    bool autoplay = false;
    std::optional<int64_t> now;  // the wall clock's start, in seconds since the epoch (empty: the system clock)
    bool verbose = false;
    std::string look = "full";  // the renderer's look: full, or low (the cheapest: blob shadow, no fog or multisampling)
    bool fps = false;           // a window run prints its frame rate when it ends
    int windowWidth = 0, windowHeight = 0;  // --window WxH; 0: the default portrait size
    std::string deviceFile;                 // --device FILE: the device the run poses as
    bool help = false;
};

// Returns an empty string on success, else the problem.
std::string ParseOptions(const std::vector<std::string>& args, Options& out);
std::string DefaultDataDir();
// "540x960" as a window size (each side 64 to 8192 pixels); false when it is not one.
bool ParseWindowSize(const std::string& text, int& width, int& height);
const char* UsageText();

}  // namespace somersault
