// Translations by key from the localisation table (assets/data/localization.json). The device
// language is the publisher configuration's "language"; a key that language lacks falls back to
// English, and a key missing everywhere is logged and reads as the key itself (or as empty text
// when the caller asks so). CurrentLanguageIsAsian tells whether the text needs the Asian font.
#pragma once
#include <optional>
#include <string>

class Localization {
public:
    static std::string GetTranslation(const std::string& key, const std::optional<std::string>& language = std::nullopt,
                                      bool keyWhenMissing = true);
    static bool CurrentLanguageIsAsian();
    static std::string CurrentLanguage();

    static constexpr const char* kTableFile = "data/localization.json";
    static constexpr const char* kFallbackLanguage = "English";
};
