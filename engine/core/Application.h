// What the running application is: the platform it simulates, its data folder, whether it has
// focus, and whether it has been asked to quit.
#pragma once
#include <functional>
#include <string>

namespace eng {

enum class Platform { Desktop, Android, IOS };

bool ParsePlatform(const std::string& text, Platform& out);  // "desktop", "android", "ios"
const char* PlatformName(Platform p);

struct Application {
    Platform platform = Platform::Desktop;
    std::string persistentDataPath;  // empty: nothing is written to disk
    bool isFocused = true;
    bool quitRequested = false;
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool headless = true;
    std::string version = "1.0";
    // The system's URL opener (the window sets it); headless runs have none. Reached through
    // Engine::OpenURL, which traces every request.
    std::function<bool(const std::string& url)> urlOpener;
};

}  // namespace eng
