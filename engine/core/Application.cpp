/*
 * Translates platforms to and from their lower-case names, matching the text exactly.
 */
#include "engine/core/Application.h"

namespace eng {

// Unknown text returns false and leaves out unchanged, so the caller's earlier value survives.
bool ParsePlatform(const std::string& text, Platform& out) {
    if (text == "desktop") out = Platform::Desktop;
    else if (text == "android") out = Platform::Android;
    else if (text == "ios") out = Platform::IOS;
    else return false;
    return true;
}

const char* PlatformName(Platform p) {
    switch (p) {
        case Platform::Android: return "android";
        case Platform::IOS: return "ios";
        default: return "desktop";
    }
}

}  // namespace eng
