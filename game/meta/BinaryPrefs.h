// The meta modules' own store for flags and small records, beside the saved settings. Every key
// is one file in the data folder (BinaryUtility). Values live in a class-wide cache (per engine),
// filled from all files on first use, changed by the setters, and written back when the
// application loses focus or quits, or when a caller forces it; after a save the cache is
// dropped, so the next use reads the files again.
//
// A file that does not parse is read as absent: a warning names its key and the trace gets
// `meta_store_error` (key, reason). With no data folder the store lives in the cache only.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/meta/BinaryValue.h"

namespace game {

namespace detail {
template <class T>
concept SerializableRecord = requires { T::kTypeName; } && !std::is_base_of_v<eng::Component, T>;
}

class BinaryPrefs {
public:
    using Map = std::map<std::string, BinaryValue>;

    // Subscribes the store to the application's focus-change and quit notifications.
    static void RunOnStart();
    static void OnFocusChanged(bool focused);
    static void OnQuit();

    static void SetBool(const std::string& key, bool value) { AddKey(key, value); }
    static void SetInt(const std::string& key, int value) { AddKey(key, static_cast<int32_t>(value)); }
    static void SetFloat(const std::string& key, float value) { AddKey(key, value); }
    static void SetDouble(const std::string& key, double value) { AddKey(key, value); }
    static void SetString(const std::string& key, const std::string& value) { AddKey(key, value); }
    template <class T>
    static void SetClass(const std::string& key, const T& record);
    template <class T>
    static void SetClass(const std::string& key, const T* record) {
        if (record) SetClass(key, *record);
    }

    static bool GetBool(const std::string& key, bool fallback = false);
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0);
    static double GetDouble(const std::string& key, double fallback = 0);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    template <class T>
    static T GetClass(const std::string& key, T fallback = T{});

    // Sets the key's value in the cache, adding the key when it is new.
    static void AddKey(const std::string& key, BinaryValue value);
    // With _HardCheck, whether the key's file exists; otherwise whether the cache holds the key.
    static bool HasKey(const std::string& key, bool _HardCheck = false);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes every cached entry to its file, then drops the cache. False (and the cache kept)
    // when a write failed; the entries after it are not written.
    static bool ForceSave();
    // Reads every store file of the data folder; files that do not parse are left out.
    static Map GetAll();

    // The cached value when the cache holds the key, else the file's.
    static std::optional<BinaryValue> GetObject(const std::string& key);
    // Writes the key's file at once, leaving the cache alone.
    static bool SetObject(const std::string& key, const BinaryValue& value);

    // The cache, built with GetAll() when absent.
    static Map& DataToSave();
    static void SetDataToSave(Map map);
    static bool CacheLoaded();  // whether the cache exists now (it is dropped by every save)

private:
    // The cached value of the key when it has the type asked for; logs a mismatch.
    static const BinaryValue* Typed(const std::string& key, size_t index);
    static void LogTypeMismatch();
};

template <class T>
void BinaryPrefs::SetClass(const std::string& key, const T& record) {
    if constexpr (detail::SerializableRecord<T>) {
        BinaryRecord r{T::kTypeName, nlohmann::json::object()};
        eng::SaveContext ctx;
        eng::SaveFields(eng::TypeOf<T>(), &record, r.fields, ctx);
        AddKey(key, std::move(r));
    } else {
        (void)key;
        (void)record;
        eng::Log::Error("You're class must be serializable to be saved");
    }
}

template <class T>
T BinaryPrefs::GetClass(const std::string& key, T fallback) {
    static_assert(detail::SerializableRecord<T>, "GetClass reads reflected records (ENG_RECORD) only");
    const BinaryValue* v = Typed(key, 5);
    if (!v) return fallback;
    const BinaryRecord& r = std::get<BinaryRecord>(*v);
    if (r.type != T::kTypeName) {
        LogTypeMismatch();
        return fallback;
    }
    T out{};
    eng::LoadContext ctx;
    ctx.file = key;
    if (!eng::LoadFields(eng::TypeOf<T>(), &out, r.fields, ctx)) {
        LogTypeMismatch();
        return fallback;
    }
    return out;
}

}  // namespace game
