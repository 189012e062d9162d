// The files of the meta save store: one file per key in the persistent data folder, named
// key + ".tarvexsave", each holding one type-tagged value in a binary layout of our own:
//
//   "TVXS" | version (1 byte) | type tag (1 byte) | payload length (u32 LE) | payload | CRC-32 (u32 LE)
//
// The checksum covers everything before it, so a torn, truncated or foreign file is told apart
// from a good one. A write goes to a temporary file beside the key's file, is flushed to disk,
// and is then renamed over it: a kill at any instant leaves the old value or the new one.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/meta/BinaryValue.h"

namespace game {

class BinaryUtility {
public:
    static constexpr const char* kExtension = ".tarvexsave";

    // Whether a key can name a file of the data folder: not empty, no path separators, no NUL,
    // not "." or "..", and short enough for a file name.
    static bool IsValidKey(std::string_view key);
    // The persistent data folder, "/", the key and ".tarvexsave".
    static std::string GetFilePathFromKey(const std::string& key);
    // The key a store file's path names (the file name without ".tarvexsave").
    static std::string GetKeyFromPath(const std::string& path);

    // Writes the key's file (temporary file, flush, rename). False with the reason on failure;
    // the old file is then untouched.
    static bool BinaryProcessSet(const std::string& key, const BinaryValue& value, std::string* error = nullptr);
    // Reads the key's file. No value when it does not exist (error says so) or does not parse
    // (error says why).
    static std::optional<BinaryValue> BinaryProcessGet(const std::string& key, std::string* error = nullptr,
                                                       bool* missing = nullptr);

    // The byte layout, on its own (the fuzz target and the tests use it).
    static std::string Encode(const BinaryValue& value);
    static std::optional<BinaryValue> Decode(std::string_view bytes, std::string* error = nullptr);

    // The keys of every store file in the data folder, sorted.
    static std::vector<std::string> ListKeys();
    // The data folder ("" when the application keeps nothing on disk).
    static std::string Folder();
};

}  // namespace game
