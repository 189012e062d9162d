/*
 * Keeps typed values by key in a memory cache over one file per key. The first use of DataToSave
 * reads the files into the cache; AddKey and the typed getters then work on it, and ForceSave
 * writes it back and drops it, so the next use reads the files again. RunOnStart ties saving to
 * losing focus and to quitting. GetObject, SetObject, the hard check and the deletes also reach
 * the files directly.
 */
#include "game/meta/BinaryPrefs.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "game/core/GameStatics.h"
#include "game/meta/BinaryUtility.h"

namespace fs = std::filesystem;

namespace game {

namespace {

struct BinaryPrefsState {
    // Unset means not loaded yet, which differs from a loaded map with no entries.
    std::optional<BinaryPrefs::Map> s_DataToSave;
    bool started = false;
};

BinaryPrefsState& State() { return GameStatics::Get<BinaryPrefsState>(); }

// A file that exists but does not parse: read as absent, and said so with its key.
void ReportUnreadable(const std::string& key, const std::string& reason) {
    eng::Log::Warning("Failed to deserialize. Reason : " + key + BinaryUtility::kExtension + ": " + reason);
    if (eng::Engine* e = eng::Engine::Current(); e && e->trace.Active())
        e->trace.Emit("meta_store_error", {{"key", key}, {"reason", reason}});
}

bool CheckKey(const std::string& key) {
    if (BinaryUtility::IsValidKey(key)) return true;
    eng::Log::Error("'" + key + "' cannot be a store key (empty, too long, or holding a path separator)");
    return false;
}

}  // namespace

void BinaryPrefs::RunOnStart() {
    BinaryPrefsState& s = State();
    eng::Engine* e = eng::Engine::Current();
    // Without an engine, started stays false, so a later call can still subscribe; once it is set,
    // further calls do not subscribe twice.
    if (s.started || !e) return;
    s.started = true;
    e->app.focusChanged.Subscribe([](bool focused) { OnFocusChanged(focused); });
    e->app.quitting.Subscribe([] { OnQuit(); });
}

void BinaryPrefs::OnFocusChanged(bool focused) {
    if (focused) return;
    // An empty cache writes nothing. Asking for it may itself load the files.
    if (!DataToSave().empty()) ForceSave();
}

// Quitting saves like losing focus does: a quit that comes without a loss of focus first (a
// closed window, the end of a headless run) must not lose what was set since the last save.
void BinaryPrefs::OnQuit() { OnFocusChanged(false); }

// The reference holds only until the cache is reset or replaced: a successful ForceSave destroys
// the map it points to.
BinaryPrefs::Map& BinaryPrefs::DataToSave() {
    BinaryPrefsState& s = State();
    if (!s.s_DataToSave) s.s_DataToSave = GetAll();
    return *s.s_DataToSave;
}

void BinaryPrefs::SetDataToSave(Map map) { State().s_DataToSave = std::move(map); }
// Asks without triggering a load, unlike DataToSave.
bool BinaryPrefs::CacheLoaded() { return State().s_DataToSave.has_value(); }

// The keys come from the store's listing, not from the cache, so a key so far set only in memory
// is absent. An unreadable value is left out, and one bad file does not stop the rest from
// loading.
BinaryPrefs::Map BinaryPrefs::GetAll() {
    Map all;
    for (const std::string& key : BinaryUtility::ListKeys())
        if (std::optional<BinaryValue> v = GetObject(key)) all.emplace(key, std::move(*v));
    return all;
}

std::optional<BinaryValue> BinaryPrefs::GetObject(const std::string& key) {
    BinaryPrefsState& s = State();
    // A cached value wins over its file, since it may be newer than the last save.
    if (s.s_DataToSave) {
        auto it = s.s_DataToSave->find(key);
        if (it != s.s_DataToSave->end()) return it->second;
    }
    std::string error;
    bool missing = false;
    std::optional<BinaryValue> v = BinaryUtility::BinaryProcessGet(key, &error, &missing);
    if (v) return v;
    // An absent key and an unreadable file both give nothing, but only the unreadable one is also
    // traced.
    if (missing) eng::Log::Error(error);
    else ReportUnreadable(key, error);
    return std::nullopt;
}

// Writes the file at once and leaves the cache as it is, while AddKey changes only the cache.
bool BinaryPrefs::SetObject(const std::string& key, const BinaryValue& value) {
    std::string error;
    if (BinaryUtility::BinaryProcessSet(key, value, &error)) return true;
    eng::Log::Info("Failed to serialize. Reason : " + error);
    return false;
}

void BinaryPrefs::AddKey(const std::string& key, BinaryValue value) {
    if (!CheckKey(key)) return;
    // Replaces any earlier value, even one of another type.
    DataToSave()[key] = std::move(value);
}

void BinaryPrefs::LogTypeMismatch() { eng::Log::Error("The type saved on this key doesn't match."); }

// The index is the position of the wanted type in BinaryValue, and each getter must pass the one
// that matches its std::get. Nothing is converted: GetFloat on a stored int finds index 1 where it
// wants 2, logs the mismatch and returns the fallback. The pointer leads into the cache, so the
// getters copy the value straight away.
const BinaryValue* BinaryPrefs::Typed(const std::string& key, size_t index) {
    Map& map = DataToSave();
    auto it = map.find(key);
    if (it == map.end()) return nullptr;
    if (it->second.index() != index) {
        LogTypeMismatch();
        return nullptr;
    }
    return &it->second;
}

bool BinaryPrefs::GetBool(const std::string& key, bool fallback) {
    const BinaryValue* v = Typed(key, 0);
    return v ? std::get<bool>(*v) : fallback;
}
int BinaryPrefs::GetInt(const std::string& key, int fallback) {
    const BinaryValue* v = Typed(key, 1);
    return v ? std::get<int32_t>(*v) : fallback;
}
float BinaryPrefs::GetFloat(const std::string& key, float fallback) {
    const BinaryValue* v = Typed(key, 2);
    return v ? std::get<float>(*v) : fallback;
}
double BinaryPrefs::GetDouble(const std::string& key, double fallback) {
    const BinaryValue* v = Typed(key, 3);
    return v ? std::get<double>(*v) : fallback;
}
std::string BinaryPrefs::GetString(const std::string& key, const std::string& fallback) {
    const BinaryValue* v = Typed(key, 4);
    return v ? std::get<std::string>(*v) : fallback;
}

bool BinaryPrefs::HasKey(const std::string& key, bool _HardCheck) {
    // The hard check looks only at the disk, so a value added since the last save does not count.
    if (_HardCheck) {
        std::error_code ec;
        return !BinaryUtility::Folder().empty() && BinaryUtility::IsValidKey(key) &&
               fs::is_regular_file(BinaryUtility::GetFilePathFromKey(key), ec);
    }
    return DataToSave().count(key) > 0;
}

void BinaryPrefs::DeleteKey(const std::string& key) {
    std::error_code ec;
    if (!BinaryUtility::Folder().empty() && BinaryUtility::IsValidKey(key)) fs::remove(BinaryUtility::GetFilePathFromKey(key), ec);
    BinaryPrefsState& s = State();
    // A loaded cache must lose the key too, or the next ForceSave would write the file back. An
    // unloaded one needs nothing.
    if (s.s_DataToSave) s.s_DataToSave->erase(key);
}

void BinaryPrefs::DeleteAll() {
    const std::string folder = BinaryUtility::Folder();
    std::error_code ec;
    if (!folder.empty() && fs::is_directory(folder, ec)) {
        const std::string ext = BinaryUtility::kExtension;
        // Paths are gathered first so that the folder does not change while it is being walked.
        std::vector<fs::path> doomed;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            // The store's files, and temporary files a kill left behind mid-write.
            if (name.ends_with(ext) || name.ends_with(ext + ".tmp")) doomed.push_back(it->path());
        }
        for (const fs::path& p : doomed) fs::remove(p, ec);
    }
    // An empty loaded map, not an unset one: the next read finds no keys without going back to the
    // folder.
    State().s_DataToSave = Map{};
    eng::Log::Info("Binary Prefs deleted");
}

bool BinaryPrefs::ForceSave() {
    BinaryPrefsState& s = State();
    const Map& map = DataToSave();
    // With no data folder the cache is all there is: it stays.
    if (BinaryUtility::Folder().empty()) return true;
    for (const auto& [key, value] : map) {
        std::string error;
        if (!BinaryUtility::BinaryProcessSet(key, value, &error)) {
            eng::Log::Info("Failed to serialize. Reason : " + error);
            eng::Log::Warning("the meta store could not save '" + key + "': " + error);
            // Leaving before the reset keeps every value in memory for a later attempt; files
            // written earlier in the loop stay written.
            return false;
        }
    }
    s.s_DataToSave.reset();
    return true;
}

}  // namespace game
