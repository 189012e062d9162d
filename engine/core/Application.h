// What the running application is: the platform it simulates, its data folder, whether it has
// focus, and whether it has been asked to quit.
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
    // Application-wide notifications for class-wide services that are no component: focus
    // gained (true) or lost (false), told after the components; and quitting, told once after the
    // components' quit hooks.
    Event<bool> focusChanged;
    Event<> quitting;
};

}  // namespace eng
