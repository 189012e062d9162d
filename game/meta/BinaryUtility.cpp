/*
 * Turns store values into checksummed byte strings and back, and keeps each one in a file of its
 * own. A write passes through Encode, a temporary file, a disk flush and a rename; a read checks
 * the size, loads the bytes and hands them to Decode, which accepts them once layout, checksum and
 * payload agree. Encode and Decode share the header sizes, tags and byte order, so they must
 * change together. The folder is asked of the current engine on each call, and failures come back
 * as a return value plus an optional text.
 */
#include "game/meta/BinaryUtility.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Engine.h"

namespace fs = std::filesystem;

namespace game {

namespace {

constexpr char kMagic[4] = {'T', 'V', 'X', 'S'};
constexpr uint8_t kVersion = 1;
// Magic, version, tag and payload length make 10 bytes, so the tag sits at offset 5, the length at
// 6 and the payload at 10.
constexpr size_t kHeader = 4 + 1 + 1 + 4;
constexpr size_t kTrailer = 4;
constexpr size_t kMaxPayload = 16u << 20;  // a store value is a flag or a small record
// With the 11-byte extension and the 4-byte .tmp suffix the longest file name is 215 bytes, below
// the 255 that common file systems allow.
constexpr size_t kMaxKey = 200;

// These numbers are written into the files, so changing or reusing one would make existing saves
// read as another type.
enum Tag : uint8_t { kBool = 1, kInt = 2, kFloat = 3, kDouble = 4, kString = 5, kRecord = 6 };

// Reflected CRC-32 with the usual inversion before and after; the text 123456789 gives 0xCBF43926.
// The table is built on the first call, each entry being one byte value pushed through eight shift
// steps.
uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Lowest byte first whatever the host's own order: 300 becomes 2C 01 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Does no bounds check, so the caller must know that four bytes exist from this offset. The
// unsigned char cast matters where char is signed: a byte of 0xFF would otherwise widen to
// 0xFFFFFFFF and spoil the higher bits.
uint32_t GetU32(std::string_view in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + static_cast<size_t>(i)])) << (8 * i);
    return v;
}
template <class T>
void PutRaw(std::string& out, T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));  // little-endian hosts only, like every platform we ship on
}
// Copies rather than casting the pointer, because the payload starts at offset 10 and need not be
// aligned for T. Decode checks the exact size before calling it.
template <class T>
T GetRaw(std::string_view in) {
    T v;
    std::memcpy(&v, in.data(), sizeof(T));
    return v;
}

// Returns false so that a caller can record the reason and leave in one statement; a null error
// drops the text.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Flushes a file (or folder) to disk by path; false when the system refuses.
bool SyncPath(const std::string& path, bool folder) {
    int fd = ::open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// The cases follow the order of the alternatives in BinaryValue; reordering the variant means
// changing this switch and the one in Encode.
std::string BinaryTypeName(const BinaryValue& value) {
    switch (value.index()) {
        case 0: return "bool";
        case 1: return "int";
        case 2: return "float";
        case 3: return "double";
        case 4: return "string";
        default: return std::get<BinaryRecord>(value).type;
    }
}

// The key goes into the path unchanged, so a separator would point into another folder and a NUL
// would cut the name short in system calls.
bool BinaryUtility::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKey || key == "." || key == "..") return false;
    return std::none_of(key.begin(), key.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

std::string BinaryUtility::Folder() {
    eng::Engine* e = eng::Engine::Current();
    return e ? e->app.persistentDataPath : std::string();
}

// Checks nothing itself: with an empty folder the path would start at the root, so the callers
// here test the folder and the key first.
std::string BinaryUtility::GetFilePathFromKey(const std::string& key) { return Folder() + "/" + key + kExtension; }

std::string BinaryUtility::GetKeyFromPath(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    const std::string ext = kExtension;
    if (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) name.resize(name.size() - ext.size());
    return name;
}

std::string BinaryUtility::Encode(const BinaryValue& value) {
    std::string payload;
    uint8_t tag = 0;
    switch (value.index()) {
        case 0: tag = kBool; payload.push_back(std::get<bool>(value) ? 1 : 0); break;
        case 1: tag = kInt; PutRaw(payload, std::get<int32_t>(value)); break;
        case 2: tag = kFloat; PutRaw(payload, std::get<float>(value)); break;
        case 3: tag = kDouble; PutRaw(payload, std::get<double>(value)); break;
        case 4: tag = kString; payload = std::get<std::string>(value); break;
        default: {
            tag = kRecord;
            const BinaryRecord& r = std::get<BinaryRecord>(value);
            // The name's length goes first so that Decode can tell where the name ends and the
            // JSON begins.
            PutU32(payload, static_cast<uint32_t>(r.type.size()));
            payload += r.type;
            // JSON text, whose reader keeps no call stack per nesting level (a crafted file cannot
            // exhaust it); text that is not UTF-8 is written with replacement characters.
            payload += r.fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    std::string out(kMagic, 4);
    out.push_back(static_cast<char>(kVersion));
    out.push_back(static_cast<char>(tag));
    PutU32(out, static_cast<uint32_t>(payload.size()));
    out += payload;
    // The checksum is computed before PutU32 appends anything, so it covers header and payload but
    // not itself. An int thus takes 10 + 4 + 4 = 18 bytes.
    PutU32(out, Crc32(out));
    return out;
}

std::optional<BinaryValue> BinaryUtility::Decode(std::string_view in, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<BinaryValue> {
        Fail(error, why);
        return std::nullopt;
    };
    // Must come before the reads at fixed offsets below. The minimum of 14 bytes is the file of an
    // empty string.
    if (in.size() < kHeader + kTrailer) return fail("the file is too short to hold a value");
    if (std::memcmp(in.data(), kMagic, 4) != 0) return fail("not a store file");
    if (static_cast<uint8_t>(in[4]) != kVersion) return fail("unknown store file version " + std::to_string(static_cast<uint8_t>(in[4])));
    const uint8_t tag = static_cast<uint8_t>(in[5]);
    const size_t length = GetU32(in, 6);
    // Equality refuses both missing and trailing bytes, and guarantees that the checksum read
    // below lies inside the input.
    if (length > kMaxPayload || in.size() != kHeader + length + kTrailer) return fail("the file's length does not match its value");
    if (Crc32(in.substr(0, kHeader + length)) != GetU32(in, kHeader + length)) return fail("the checksum does not match (a torn or changed file)");
    std::string_view p = in.substr(kHeader, length);
    auto sized = [&](size_t n) { return p.size() == n; };
    switch (tag) {
        case kBool:
            if (!sized(1) || static_cast<unsigned char>(p[0]) > 1) return fail("a bool must be one byte, 0 or 1");
            return BinaryValue(p[0] == 1);
        case kInt:
            if (!sized(4)) return fail("an int must be 4 bytes");
            return BinaryValue(GetRaw<int32_t>(p));
        case kFloat:
            if (!sized(4)) return fail("a float must be 4 bytes");
            return BinaryValue(GetRaw<float>(p));
        case kDouble:
            if (!sized(8)) return fail("a double must be 8 bytes");
            return BinaryValue(GetRaw<double>(p));
        case kString: return BinaryValue(std::string(p));
        case kRecord: {
            if (p.size() < 4) return fail("a record must start with its type name");
            const size_t nameLength = GetU32(p, 0);
            // At least 4 bytes are present here, so the subtraction cannot wrap. A name that fills
            // the whole payload passes, but its empty JSON body is refused below.
            if (nameLength == 0 || nameLength > p.size() - 4) return fail("a record's type name runs past its value");
            BinaryRecord r;
            r.type = std::string(p.substr(4, nameLength));
            std::string_view body = p.substr(4 + nameLength);
            // The last argument turns exceptions off: bad text gives a discarded value instead. An
            // array or a bare number parses, yet is refused because fields must be an object.
            r.fields = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
            if (r.fields.is_discarded() || !r.fields.is_object()) return fail("a record's fields do not parse");
            return BinaryValue(std::move(r));
        }
        default: return fail("unknown value type " + std::to_string(tag));
    }
}

bool BinaryUtility::BinaryProcessSet(const std::string& key, const BinaryValue& value, std::string* error) {
    if (!IsValidKey(key)) return Fail(error, "'" + key + "' cannot name a store file");
    const std::string folder = Folder();
    if (folder.empty()) return Fail(error, "no data folder");
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = GetFilePathFromKey(key);
    const std::string temp = path + ".tmp";
    const std::string bytes = Encode(value);
    {
        // Truncating discards what an interrupted write may have left under the same temporary
        // name. The block closes the stream before SyncPath opens the file by its path.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return Fail(error, temp + ": cannot be written (" + std::strerror(errno) + ")");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return Fail(error, temp + ": the write failed (disk full?)");
        }
    }
    // On disk before it takes the key's name: a rename of a file still in the page cache could
    // leave an empty file under the key after a power cut.
    if (!SyncPath(temp, false)) {
        fs::remove(temp, ec);
        return Fail(error, temp + ": could not be flushed to disk");
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return Fail(error, path + ": " + ec.message());
    }
    SyncPath(folder, true);  // the rename itself; a folder that cannot be synced loses only durability
    return true;
}

// Through missing, a caller can tell an absent value (no folder, an unusable key, no regular file)
// from a file that is there but cannot be read or parsed; both return no value.
std::optional<BinaryValue> BinaryUtility::BinaryProcessGet(const std::string& key, std::string* error, bool* missing) {
    if (missing) *missing = false;
    const std::string folder = Folder();
    std::error_code ec;
    if (folder.empty() || !IsValidKey(key) || !fs::is_regular_file(GetFilePathFromKey(key), ec)) {
        if (missing) *missing = true;
        Fail(error, "You're trying to load data from a not exiting file");
        return std::nullopt;
    }
    std::ifstream in(GetFilePathFromKey(key), std::ios::binary);
    if (!in) {
        Fail(error, "the file cannot be opened");
        return std::nullopt;
    }
    std::string bytes;
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which would become a huge size_t without the clamp to 0. The size
    // is tested before reading so that an oversized file is not loaded into memory.
    const auto size = static_cast<size_t>(std::max<std::streamoff>(0, in.tellg()));
    if (size > kMaxPayload + kHeader + kTrailer) {
        Fail(error, "the file is too large to be a store value");
        return std::nullopt;
    }
    in.seekg(0);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return Decode(bytes, error);
}

std::vector<std::string> BinaryUtility::ListKeys() {
    std::vector<std::string> keys;
    const std::string folder = Folder();
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return keys;
    const std::string ext = kExtension;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The <= also skips a file named just by the extension, whose key would be empty.
        // Temporary files end in .tmp and drop out here too.
        if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
        if (!it->is_regular_file(ec)) continue;
        keys.push_back(GetKeyFromPath(it->path().string()));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace game
