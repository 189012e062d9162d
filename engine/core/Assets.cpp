/*
 * Finds asset files in the root or behind it in the fallback, and keeps parsed JSON by relative
 * path. Both folder setters empty the caches, because the same relative path may now mean another
 * file.
 */
#include "engine/core/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

void Assets::SetRoot(std::string r) {
    root = std::move(r);
    ClearCache();
}

void Assets::SetFallback(std::string dir) {
    fallback = std::move(dir);
    ClearCache();
}

// The root wins; a file found in neither folder yields its root path, so the result alone does not
// prove that the file exists.
std::string Assets::FullPath(const std::string& relative) const {
    std::filesystem::path own = std::filesystem::path(root) / relative;
    if (fallback.empty() || std::filesystem::exists(own)) return own.string();
    std::filesystem::path behind = std::filesystem::path(fallback) / relative;
    return std::filesystem::exists(behind) ? behind.string() : own.string();
}

bool Assets::Exists(const std::string& relative) const { return std::filesystem::exists(FullPath(relative)); }

// Failures are not cached, so a file that appears or is mended later loads on the next call. The
// returned pointer lasts until the entry is forgotten or the caches are cleared.
const nlohmann::json* Assets::LoadJson(const std::string& relative, std::string* error) {
    if (auto it = jsonCache.find(relative); it != jsonCache.end()) return &it->second;
    std::ifstream in(FullPath(relative));
    if (!in) {
        if (error) *error = relative + ": file not found in " + root + (fallback.empty() ? "" : " nor in " + fallback);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::exception& e) {
        // The parser's message carries the line and column of the fault; a number too large
        // for a double ("1e400") comes as a range error rather than a parse error.
        if (error) *error = relative + ": malformed JSON: " + e.what();
        return nullptr;
    }
    return &(jsonCache[relative] = std::move(j));
}

void Assets::Forget(const std::string& relative) {
    jsonCache.erase(relative);
    // Record keys read type|path, so matching the end drops this file's record for every type it
    // was loaded as.
    std::erase_if(recordCache, [&](const auto& kv) { return kv.first.ends_with("|" + relative); });
}

void Assets::ClearCache() {
    jsonCache.clear();
    recordCache.clear();
}

}  // namespace eng
