/*
 * Finds a text in the localisation table by key and language, trying the requested language, then
 * the fallback, then the key or empty text. Table supplies the JSON and Lookup walks it; both
 * report failure as null, so a missing or misshapen table degrades to the last step.
 */
#include "game/publisher/Localization.h"

#include "engine/core/Log.h"
#include "game/publisher/PublisherServices.h"

namespace {

const nlohmann::json* Table() {
    std::string error;
    const nlohmann::json* t = PublisherServices::Current().engine.assets.LoadJson(Localization::kTableFile, &error);
    if (!t) eng::Log::Warning("no localisation table: " + error);
    return t;
}

// Follows entries, key, language. A wrong type at any level counts as missing, but an empty string
// counts as found and stops the fallback.
const nlohmann::json* Lookup(const nlohmann::json& table, const std::string& key, const std::string& language) {
    auto entries = table.find("entries");
    if (entries == table.end() || !entries->is_object()) return nullptr;
    auto entry = entries->find(key);
    if (entry == entries->end() || !entry->is_object()) return nullptr;
    auto text = entry->find(language);
    if (text == entry->end() || !text->is_string()) return nullptr;
    return &*text;
}

}  // namespace

std::string Localization::CurrentLanguage() { return PublisherServices::Current().config.language; }

std::string Localization::GetTranslation(const std::string& key, const std::optional<std::string>& language, bool keyWhenMissing) {
    const nlohmann::json* table = Table();
    std::string lang = language.value_or(CurrentLanguage());
    if (table) {
        if (const nlohmann::json* t = Lookup(*table, key, lang)) return t->get<std::string>();
        // A key with only an English text gives that text to a "French" request, with no warning.
        if (const nlohmann::json* t = Lookup(*table, key, kFallbackLanguage)) return t->get<std::string>();
    }
    eng::Log::Warning("missing translation for key '" + key + "' (" + lang + ")");
    return keyWhenMissing ? key : std::string();
}

// A language that is not listed, or has no "asian" flag, reads as false.
bool Localization::CurrentLanguageIsAsian() {
    const nlohmann::json* table = Table();
    if (!table) return false;
    auto langs = table->find("languages");
    if (langs == table->end() || !langs->is_object()) return false;
    auto lang = langs->find(CurrentLanguage());
    if (lang == langs->end() || !lang->is_object()) return false;
    return lang->value("asian", false);
}
