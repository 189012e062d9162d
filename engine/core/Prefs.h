// The key-value store for saved settings: integers, floats and strings by key, kept in an SQLite
// database in the data folder. Writes land in memory at once and reach the database when the
// frame ends (Commit), in one transaction, so a value is durable once the frame that set it has
// ended. With no data folder the store lives in memory only.
//
// A kill at any instant leaves either the last committed state or the new one, never a mix: the
// database keeps its rollback journal, and every open that may write rolls a leftover journal
// back. A commit that fails (read-only folder, full disk, a locked file) keeps its changes in
// memory, warns once, and is retried on later commits until it succeeds.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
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
    // Like Open, but first claims the data folder for this process alone (creating the folder
    // and its lock file): a second process on the same folder is refused with a message that
    // says so, and inUse (when given) is set.
    bool OpenExclusive(const std::string& dir, std::string* error = nullptr, bool* inUse = nullptr);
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

    // Writes what changed since the last commit. Called at the end of every frame. After a
    // failure the changes stay pending; later calls retry, less often while it keeps failing.
    bool Commit();
    // Forgets the changes not yet written (a start that turned out to be bad keeps the disk as it was).
    void DiscardChanges();
    bool HasPendingChanges() const { return !dirty.empty() || clearAll; }
    nlohmann::json ToJson() const;  // every key with its value

    // Told about each write to the database: "prefs_saving" before it starts, with the changed
    // values ("values", null for a deleted key; "cleared" when everything was deleted first),
    // and "prefs_saved" once it is durable.
    std::function<void(std::string_view event, const nlohmann::ordered_json& fields)> onWrite;

private:
    using Value = std::variant<int, float, std::string>;
    bool OpenDatabase(bool create, std::string* error);
    bool ReadAll(std::string* error);
    bool Lock(const std::string& dir, std::string* error, bool* inUse);
    bool WriteChanges(std::string* error);
    void MarkDirty(const std::string& key);
    void CloseDatabase();

    std::map<std::string, Value> values;
    std::set<std::string> dirty;
    bool clearAll = false;
    std::string path;
    sqlite3* db = nullptr;
    int lockFd = -1;
    // Failed commits: how many more calls to skip before the next try, the current gap, and
    // whether the warning for this run of failures was given.
    int retryIn = 0;
    int retryGap = 0;
    bool failing = false;
};

}  // namespace eng
