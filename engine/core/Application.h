// What the running application is: the platform it simulates, its data folder, whether it has
// focus, and whether it has been asked to quit, with the quit and focus notifications.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"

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
    // Application-wide notifications for services that are not scene components (components get
    // OnApplicationQuit and OnApplicationFocus): the quit comes once, after the components' own.
    Event<> quitting;
    Event<bool> focusChanged;
};

}  // namespace eng
