#include "engine/core/Prefs.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace eng {

namespace {
bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(std::string("saved settings: ") + (err ? err : "unknown error"));
        sqlite3_free(err);
        return false;
    }
    return true;
}
}  // namespace

Prefs::~Prefs() {
    Commit();
    if (db) sqlite3_close(db);
}

bool Prefs::Open(const std::string& dir, std::string* error) {
    values.clear();
    dirty.clear();
    path = dir.empty() ? std::string() : (std::filesystem::path(dir) / "prefs.sqlite").string();
    if (path.empty() || !std::filesystem::exists(path)) return true;  // created on the first write
    return ReadFile(path, error);
}

bool Prefs::OpenReadOnly(const std::string& dir, std::string* error) {
    values.clear();
    path.clear();  // never written
    std::string file = (std::filesystem::path(dir) / "prefs.sqlite").string();
    return !std::filesystem::exists(file) || ReadFile(file, error);
}

bool Prefs::ReadFile(const std::string& file, std::string* error) {
    sqlite3* rdb = nullptr;
    if (sqlite3_open_v2(file.c_str(), &rdb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        if (error) *error = file + ": cannot open saved settings";
        sqlite3_close(rdb);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(rdb, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        if (error) *error = file + ": not a saved-settings database";
        sqlite3_close(rdb);
        return false;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        // A damaged or edited file may hold rows the game never writes: no key, or a float no
        // float holds. They are skipped with a warning; every other value still loads.
        const unsigned char* rawKey = sqlite3_column_text(st, 0);
        if (!rawKey) {
            Log::Warning(file + ": a saved setting without a key, ignored");
            continue;
        }
        std::string key = reinterpret_cast<const char*>(rawKey);
        int kind = sqlite3_column_int(st, 1);
        if (kind == 0) values[key] = sqlite3_column_int(st, 2);
        else if (kind == 1) {
            double d = sqlite3_column_double(st, 3);
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) values[key] = static_cast<float>(d);
            else Log::Warning(file + ": saved setting '" + key + "' is outside the float range, ignored");
        } else {
            const unsigned char* t = sqlite3_column_text(st, 4);
            values[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(rdb);
    return true;
}

bool Prefs::EnsureDatabase() {
    if (db) return true;
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        Log::Error("saved settings: cannot open " + path);
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    return Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)");
}

void Prefs::MarkDirty(const std::string& key) { dirty.insert(key); }

void Prefs::SetInt(const std::string& key, int value) {
    values[key] = value;
    MarkDirty(key);
}
void Prefs::SetFloat(const std::string& key, float value) {
    values[key] = value;
    MarkDirty(key);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    MarkDirty(key);
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}
float Prefs::GetFloat(const std::string& key, float fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}
std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}
bool Prefs::HasKey(const std::string& key) const { return values.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
    if (values.erase(key)) MarkDirty(key);
}

void Prefs::DeleteAll() {
    values.clear();
    dirty.clear();
    clearAll = true;
}

bool Prefs::Commit() {
    if (dirty.empty() && !clearAll) return true;
    if (!EnsureDatabase()) {
        dirty.clear();
        clearAll = false;
        return path.empty();
    }
    bool ok = Exec(db, "BEGIN");
    if (clearAll) ok = ok && Exec(db, "DELETE FROM prefs");
    sqlite3_stmt* up = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, ival, fval, sval) VALUES (?, ?, ?, ?, ?)", -1, &up, nullptr);
    sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr);
    for (const std::string& key : dirty) {
        auto it = values.find(key);
        if (it == values.end()) {
            sqlite3_bind_text(del, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            ok = ok && sqlite3_step(del) == SQLITE_DONE;
            sqlite3_reset(del);
            continue;
        }
        sqlite3_bind_text(up, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_null(up, 3);
        sqlite3_bind_null(up, 4);
        sqlite3_bind_null(up, 5);
        if (auto* i = std::get_if<int>(&it->second)) {
            sqlite3_bind_int(up, 2, 0);
            sqlite3_bind_int(up, 3, *i);
        } else if (auto* f = std::get_if<float>(&it->second)) {
            sqlite3_bind_int(up, 2, 1);
            sqlite3_bind_double(up, 4, *f);
        } else {
            sqlite3_bind_int(up, 2, 2);
            sqlite3_bind_text(up, 5, std::get<std::string>(it->second).c_str(), -1, SQLITE_TRANSIENT);
        }
        ok = ok && sqlite3_step(up) == SQLITE_DONE;
        sqlite3_reset(up);
    }
    sqlite3_finalize(up);
    sqlite3_finalize(del);
    ok = Exec(db, ok ? "COMMIT" : "ROLLBACK") && ok;
    dirty.clear();
    clearAll = false;
    return ok;
}

nlohmann::json Prefs::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (auto& kv : values) std::visit([&](auto&& x) { out[kv.first] = x; }, kv.second);
    return out;
}

}  // namespace eng
