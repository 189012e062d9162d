/*
 * Turns the command line into an Options value, or into one line that says what is wrong.
 * ParseOptions walks the arguments once, checking each value by itself through the small parsers,
 * and then checks the flags against each other, since they may come in any order. It stops at the
 * first problem, so after an error the Options may be partly filled and should not be used. An
 * empty string means success throughout.
 */
#include "app/somersault/Options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace somersault {

namespace {
constexpr uint64_t kMinWindowSide = 64, kMaxWindowSide = 8192;
// Only finite numbers: "inf" and "nan" parse as doubles but are no duration.
bool ParseDouble(const std::string& s, double& out) {
    // strtod skips leading spaces, so " 5" would pass without this test.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // Text left over after the number, as in "5s", stops end short of the terminator. A value too
    // large for a double, such as "1e999", comes back infinite and is refused too.
    return *end == '\0' && std::isfinite(out);
}
// Digits only, and no silent wrap past 2^64 - 1 (strtoull would accept "-1" and saturate).
bool ParseU64(const std::string& s, uint64_t& out) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // make a good number fail. For 18446744073709551616, one past the largest value, it sets
    // ERANGE and the text is refused.
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(s.c_str(), &end, 10);
    return *end == '\0' && errno != ERANGE;
}
// %g drops trailing zeros for the messages: 10 prints as "10", and the limit of a million as
// "1e+06".
std::string Seconds(double s) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}
// Whole seconds since 1970-01-01 UTC, up to the last second of the year 9999.
std::string ParseNow(const std::string& v, std::optional<int64_t>& out) {
    constexpr uint64_t kMax = 253402300799;
    uint64_t n = 0;
    if (!ParseU64(v, n) || n > kMax)
        return "--now: expected whole seconds since 1970-01-01 UTC from 0 to " + std::to_string(kMax) + ", got '" + v + "'";
    out = static_cast<int64_t>(n);
    return {};
}
}  // namespace

const char* UsageText() {
    return "usage: somersault [--headless] [--data-dir DIR] [--scene NAME] [--seconds S] [--seed N]\n"
           "                  [--platform desktop|android|ios] [--cohort NAME] [--script FILE]\n"
           "                  [--trace FILE|-] [--dump-prefs] [--screenshot FILE --at S] [--autoplay]\n"
           "                  [--assets DIR] [--now EPOCH_SECONDS] [--verbose] [--look full|low] [--fps]\n"
           "                  [--window WxH] [--device FILE]\n";
}

// Splits at the first x, so "540x960" gives 540 and 960. A second x falls into the height and
// fails the digits test, as does an empty side in "540x". The outputs are written only on success,
// so a refused size leaves them as they were.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    uint64_t w = 0, h = 0;
    if (!ParseU64(text.substr(0, x), w) || !ParseU64(text.substr(x + 1), h)) return false;
    // The range is checked while the sides are still 64-bit; a huge number cast to int first could
    // wrap into the accepted range.
    if (w < kMinWindowSide || w > kMaxWindowSide || h < kMinWindowSide || h > kMaxWindowSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset. With neither variable usable the folder is
    // relative to the current directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/somersault";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/somersault";
    return ".somersault";
}

std::string ParseOptions(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value it takes, so the loop's own ++i then steps to the next flag. It
        // returns false when the flag is the last argument.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--dump-prefs") o.dumpPrefs = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--fps") o.fps = true;
        else if (a == "--look") {
            if (!value(v) || v.empty()) return a + ": a value is missing";
            if (v != "full" && v != "low") return "--look: expected full or low, got '" + v + "'";
            o.look = v;
        }
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--data-dir" || a == "--scene" || a == "--seconds" || a == "--seed" || a == "--platform" ||
                 a == "--cohort" || a == "--assets" || a == "--script" || a == "--trace" || a == "--screenshot" || a == "--at" ||
                 a == "--window" || a == "--device" || a == "--now") {
            // An empty value is refused as well, because an empty string in Options stands for the
            // default: --scene "" would otherwise quietly start the boot scene.
            if (!value(v) || v.empty()) return a + ": a value is missing";
            if (a == "--data-dir") o.dataDir = v;
            else if (a == "--scene") o.scene = v;
            else if (a == "--assets") o.assetDir = v;
            else if (a == "--cohort") o.cohort = v;
            else if (a == "--script") o.scriptFile = v;
            else if (a == "--trace") o.traceFile = v;
            else if (a == "--screenshot") o.screenshotFile = v;
            else if (a == "--device") o.deviceFile = v;
            else if (a == "--window") {
                if (!ParseWindowSize(v, o.windowWidth, o.windowHeight))
                    return "--window: expected WIDTHxHEIGHT, each from " + std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                           " pixels, got '" + v + "'";
            }
            else if (a == "--platform") {
                if (v != "desktop" && v != "android" && v != "ios") return "--platform: expected desktop, android or ios, got '" + v + "'";
                o.platform = v;
            } else if (a == "--seconds") {
                double d = 0;
                if (!ParseDouble(v, d) || d <= 0 || d > kMaxSeconds)
                    return "--seconds: expected a number of seconds above 0 and at most " + Seconds(kMaxSeconds) +
                           ", got '" + v + "'";
                o.seconds = d;
            } else if (a == "--at") {
                double d = 0;
                // Unlike --seconds, 0 is allowed here: it asks for the picture at the first
                // chance.
                if (!ParseDouble(v, d) || d < 0) return "--at: expected a number of seconds from 0, got '" + v + "'";
                o.screenshotAt = d;
            } else if (a == "--now") {
                if (std::string problem = ParseNow(v, o.now); !problem.empty()) return problem;
            } else if (a == "--seed") {
                if (!ParseU64(v, o.seed)) return "--seed: expected a whole number from 0 to 18446744073709551615, got '" + v + "'";
            }
        } else {
            return "unknown flag '" + a + "'";
        }
    }
    // ParseWindowSize accepts no side under 64, so a width above 0 means that --window was given.
    if (o.headless && o.windowWidth > 0) return "--window: a headless run has no window (its screen is 1080x1920)";
    if (!o.screenshotFile.empty() && !o.screenshotAt) return "--screenshot needs --at S";
    if (o.screenshotAt && o.screenshotFile.empty()) return "--at needs --screenshot FILE";
    // A windowed run without --seconds has no end; a headless one stops after the default length.
    if (o.screenshotAt && (o.seconds || o.headless)) {
        // With --headless --at 12 and no --seconds the length is 10, so the time is refused;
        // adding --seconds 20 makes it valid. A time equal to the length is accepted.
        double length = o.seconds.value_or(kDefaultHeadlessSeconds);
        if (*o.screenshotAt > length)
            return "--at: " + Seconds(*o.screenshotAt) + " s is past the end of the run (" + Seconds(length) + " s)";
    }
    return {};
}

}  // namespace somersault
