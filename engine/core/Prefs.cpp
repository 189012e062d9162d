/*
 * Answers every read from the map `values` and uses SQLite only to fill that map on opening and to
 * store changes in Commit. Setters change the map and note the key in `dirty`; `clearAll` records
 * that the stored rows must go first. Commit hands both to WriteChanges, which looks each dirty
 * key up again, so just its latest value is written and a key gone from the map becomes a row
 * deletion. Commit drops these marks only once the write succeeded, or when there is no path to
 * write to.
 */
#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr int kBusyTimeoutMs = 1000;  // another reader (a dump) holds the file only briefly
constexpr int kMaxRetryGap = 64;      // commits skipped between tries while writing keeps failing

// SQLite allocates the message, so it is copied into *error before being freed; sqlite3_free
// accepts null.
bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        if (error) *error = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Finalizes on every return path. sqlite3_finalize ignores null, so a statement that was never
// prepared needs no special case.
struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

// The text is fetched before its byte count, because fetching may convert the column to UTF-8 and
// the count must describe that form. Using the count keeps embedded zero bytes. SQL NULL gives an
// empty string.
std::string ColumnText(sqlite3_stmt* st, int column) {
    const unsigned char* t = sqlite3_column_text(st, column);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, column))) : std::string();
}

// A stored 3000000000 reads as 2147483647, where a plain cast would give -1294967296.
int ClampToInt(sqlite3_int64 v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

float ToFloat(double d) {
    // Narrowing a double beyond float's range is undefined; such a value reads as infinite.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return d > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(d);
}
}  // namespace

Prefs::~Prefs() {
    retryIn = 0;  // the last chance: try now whatever the back-off says
    if (!Commit() && HasPendingChanges())
        Log::Error("saved settings: " + std::to_string(dirty.size()) + " change(s) could not be written to " + path + " and are lost");
    CloseDatabase();
    // Released last: closing the descriptor drops the flock, and by then this object is done with
    // the database.
    if (lockFd >= 0) close(lockFd);
}

void Prefs::CloseDatabase() {
    // close_v2: a statement still open on an error path (finalized by its guard a moment later)
    // would make a plain close refuse and leak the connection.
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

// Starts from a blank state, so uncommitted changes to a former store are dropped and not carried
// over to the new path. A missing file is a success with no values.
bool Prefs::Open(const std::string& dir, std::string* error) {
    CloseDatabase();
    values.clear();
    dirty.clear();
    clearAll = false;
    retryIn = retryGap = 0;
    failing = false;
    path = dir.empty() ? std::string() : (std::filesystem::path(dir) / "prefs.sqlite").string();
    if (path.empty() || !std::filesystem::exists(path)) return true;  // created on the first write
    // Read-write, so that a save interrupted by a kill is rolled back before anything is read.
    return OpenDatabase(false, error) && ReadAll(error);
}

bool Prefs::OpenExclusive(const std::string& dir, std::string* error, bool* inUse) {
    if (inUse) *inUse = false;
    // The lock comes before the read, so no value is loaded while another instance could still
    // change it. An empty dir means memory only and needs no lock.
    if (!dir.empty() && !Lock(dir, error, inUse)) return false;
    return Open(dir, error);
}

bool Prefs::Lock(const std::string& dir, std::string* error, bool* inUse) {
    // An flock belongs to the open file description, so opening and locking the file again would
    // conflict with our own lock.
    if (lockFd >= 0) return true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string file = (std::filesystem::path(dir) / "prefs.lock").string();
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock works on a read-only descriptor too, so an existing lock file we may not write to
    // still serves.
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A folder nobody may write to cannot lose an update either; the first commit will say so.
        Log::Warning("saved settings: cannot create the lock file " + file + " (" + std::strerror(errno) + ")");
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        int e = errno;
        close(fd);
        if (e == EWOULDBLOCK) {
            if (inUse) *inUse = true;
            if (error) *error = dir + ": the data folder is in use by another running instance";
        } else if (error) {
            *error = file + ": cannot lock the data folder (" + std::strerror(e) + ")";
        }
        return false;
    }
    // The descriptor stays open until destruction. The system drops the lock when the process
    // dies, so a leftover prefs.lock file does not block the next start.
    lockFd = fd;
    return true;
}

bool Prefs::OpenReadOnly(const std::string& dir, std::string* error) {
    CloseDatabase();
    values.clear();
    dirty.clear();
    clearAll = false;
    path = (std::filesystem::path(dir) / "prefs.sqlite").string();
    bool ok = true;
    if (std::filesystem::exists(path)) {
        // A leftover journal needs a writer to roll it back; a folder we may not write to is still read.
        std::string first;
        ok = OpenDatabase(false, &first) && ReadAll(&first);
        if (!ok) {
            CloseDatabase();
            values.clear();
            std::string second;
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
                sqlite3_busy_timeout(db, kBusyTimeoutMs);
                ok = ReadAll(&second);
            } else {
                second = path + ": cannot open saved settings (" + sqlite3_errmsg(db) + ")";
            }
            // The caller gets the message of the read-write try, and only when the read-only try
            // failed as well.
            if (!ok && error) *error = first;
        }
    }
    CloseDatabase();
    path.clear();  // never written
    return ok;
}

// Leaves `db` either open or null. A failed sqlite3_open_v2 usually still returns a handle
// carrying the message, so it is read first and the handle closed after.
bool Prefs::OpenDatabase(bool create, std::string* error) {
    if (db) return true;
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        if (error) *error = path + ": cannot open saved settings (" + (db ? sqlite3_errmsg(db) : "out of memory") + ")";
        CloseDatabase();
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return true;
}

bool Prefs::ReadAll(std::string* error) {
    Statement s;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &s.st, nullptr) != SQLITE_OK) {
        if (error) *error = path + ": not a saved-settings database (" + sqlite3_errmsg(db) + ")";
        CloseDatabase();
        return false;
    }
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        // SQLite lets a TEXT primary key be NULL. Reading such a row as text would turn it into a
        // setting with an empty key.
        if (sqlite3_column_type(s.st, 0) == SQLITE_NULL) {
            ++skipped;
            continue;
        }
        std::string key = ColumnText(s.st, 0);
        int kind = sqlite3_column_int(s.st, 1);
        // `kind` selects the column: 0 ival, 1 fval, anything else sval. The numbers must match
        // those bound in WriteChanges.
        if (kind == 0) values[key] = ClampToInt(sqlite3_column_int64(s.st, 2));
        else if (kind == 1) values[key] = ToFloat(sqlite3_column_double(s.st, 3));
        else values[key] = ColumnText(s.st, 4);
    }
    if (rc != SQLITE_DONE) {
        if (error) *error = path + ": cannot read saved settings (" + sqlite3_errmsg(db) + ")";
        // Rows read before the error are dropped, so a failed read does not leave half a store.
        values.clear();
        CloseDatabase();
        return false;
    }
    if (skipped > 0) Log::Warning("saved settings: " + path + ": ignored " + std::to_string(skipped) + " row(s) without a key");
    return true;
}

void Prefs::MarkDirty(const std::string& key) { dirty.insert(key); }

// Replaces a value of any type under this key. Setting an equal value still marks the key, which
// costs a write.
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

// The getters never convert: after SetInt("a", 3), GetFloat("a", 0.5f) returns 0.5.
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
    // An unknown key is not marked, so deleting it causes no write.
    if (values.erase(key)) MarkDirty(key);
}

void Prefs::DeleteAll() {
    values.clear();
    // Single marks are redundant once the whole table is emptied. A later SetInt("a", 1) marks "a"
    // again, and the commit leaves that one row.
    dirty.clear();
    clearAll = true;
}

// Only the marks go; `values` keeps the changed settings for the getters.
void Prefs::DiscardChanges() {
    dirty.clear();
    clearAll = false;
}

// False means changes are still pending, which includes calls skipped by the back-off.
bool Prefs::Commit() {
    if (!HasPendingChanges()) return true;
    if (path.empty()) {  // memory only
        DiscardChanges();
        return true;
    }
    if (retryIn > 0) {
        --retryIn;
        return false;
    }
    std::string err;
    if (WriteChanges(&err)) {
        if (failing) Log::Warning("saved settings: " + path + " is written again; the kept changes are saved");
        failing = false;
        retryGap = 0;
        DiscardChanges();
        return true;
    }
    if (!failing)
        Log::Warning("saved settings: cannot write " + path + " (" + err + "); the changes are kept in memory and retried");
    failing = true;
    // The gap runs 1, 2, 4 and so on up to 64. After the first failure one call is skipped and the
    // second tries again.
    retryGap = retryGap == 0 ? 1 : std::min(retryGap * 2, kMaxRetryGap);
    retryIn = retryGap;
    CloseDatabase();  // the next try opens afresh (the folder may have become writable)
    return false;
}

// Leaves `dirty` and `clearAll` alone, so a failed write can be repeated in full.
bool Prefs::WriteChanges(std::string* error) {
    if (!db) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (!OpenDatabase(true, error)) return false;
    }
    if (!Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)", error))
        return false;
    // Sent before the transaction, so each retry sends "prefs_saving" again; without a following
    // "prefs_saved" the write did not go through.
    if (onWrite) {
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        if (clearAll) fields["cleared"] = true;
        nlohmann::ordered_json changed = nlohmann::ordered_json::object();
        for (const std::string& key : dirty) {
            auto it = values.find(key);
            if (it == values.end()) changed[key] = nullptr;
            else std::visit([&](auto&& x) { changed[key] = x; }, it->second);
        }
        fields["values"] = std::move(changed);
        onWrite("prefs_saving", fields);
    }
    Statement up, del;
    auto fail = [&](const char* what) {
        // A message already set by Exec is kept. Otherwise it is taken before the ROLLBACK, which
        // would replace SQLite's last error.
        if (error && error->empty()) *error = std::string(what) + ": " + sqlite3_errmsg(db);
        // SQLite may already have rolled back by itself (a full disk); only an open transaction is undone.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // IMMEDIATE takes the write lock at once, waiting up to kBusyTimeoutMs, so a busy file shows
    // here and not halfway through. No transaction is open on failure, hence the plain return.
    if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
    if (clearAll && !Exec(db, "DELETE FROM prefs", error)) return fail("delete all");
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, ival, fval, sval) VALUES (?, ?, ?, ?, ?)", -1, &up.st, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &del.st, nullptr) != SQLITE_OK)
        return fail("prepare");
    for (const std::string& key : dirty) {
        auto it = values.find(key);
        sqlite3_stmt* st = it == values.end() ? del.st : up.st;
        sqlite3_reset(st);
        // A reset keeps the old bindings. Without this, a float written after a string would carry
        // that string in sval.
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it != values.end()) {
            if (auto* i = std::get_if<int>(&it->second)) {
                sqlite3_bind_int(st, 2, 0);
                sqlite3_bind_int(st, 3, *i);
            } else if (auto* f = std::get_if<float>(&it->second)) {
                sqlite3_bind_int(st, 2, 1);
                sqlite3_bind_double(st, 4, *f);
            } else {
                const std::string& s = std::get<std::string>(it->second);
                sqlite3_bind_int(st, 2, 2);
                sqlite3_bind_text(st, 5, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) return fail(it == values.end() ? "delete" : "write");
    }
    sqlite3_reset(up.st);
    sqlite3_reset(del.st);
    // A busy COMMIT leaves the transaction open, and fail then rolls it back.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    if (onWrite) onWrite("prefs_saved", nlohmann::ordered_json::object());
    return true;
}

// Reads the map, so uncommitted changes are included.
nlohmann::json Prefs::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (auto& kv : values) std::visit([&](auto&& x) { out[kv.first] = x; }, kv.second);
    return out;
}

}  // namespace eng
