// The key-value store for saved settings: integers, floats and strings by key, kept in an SQLite
// database in the data folder. Writes land in memory at once and reach the database when the
// frame ends (Commit), in one transaction, so a value is durable once the frame that set it has
// ended. With no data folder the store lives in memory only.
#pragma once
#include <map>
#include <set>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace eng {

class Prefs {
public:
    Prefs() = default;
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens (creating it on the first write) dir/prefs.sqlite; false with a message on failure.
    bool Open(const std::string& dir, std::string* error = nullptr);
    // Reads an existing store without ever creating one.
    bool OpenReadOnly(const std::string& dir, std::string* error = nullptr);

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes what changed since the last commit. Called at the end of every frame.
    bool Commit();
    nlohmann::json ToJson() const;  // every key with its value

private:
    using Value = std::variant<int, float, std::string>;
    bool EnsureDatabase();
    bool ReadFile(const std::string& file, std::string* error);
    void MarkDirty(const std::string& key);

    std::map<std::string, Value> values;
    std::set<std::string> dirty;
    bool clearAll = false;
    std::string path;
    sqlite3* db = nullptr;
};

}  // namespace eng
