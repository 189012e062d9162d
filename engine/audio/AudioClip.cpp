/*
 * Decodes WAV bytes into interleaved float samples. Load() reads a whole file and hands it to
 * FromWavBytes(), which walks the chunks to find the format and the data, in either order, then
 * checks the format and only then converts. Failures come back as a LoadResult with a message and
 * no clip.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {
namespace {

// WAV numbers are little-endian: bytes 44 AC 00 00 give 44100. The top byte is widened to unsigned
// first because shifting it as an int could reach the sign bit.
uint32_t ReadU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

AudioClip::LoadResult Fail(const std::string& name, const std::string& why) {
    return AudioClip::LoadResult{std::nullopt, name + ": " + why};
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

AudioClip AudioClip::FromSamples(std::string name, int channels, int sampleRate, std::vector<float> samples) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.channels = channels;
    clip.sampleRate = sampleRate;
    clip.samples = std::move(samples);
    return clip;
}

AudioClip::LoadResult AudioClip::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot open the file");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadResult result = FromWavBytes(path, bytes);
    // The clip is known by its file name; errors keep the full path so it can be found.
    if (result.clip) result.clip->name = std::filesystem::path(path).stem().string();
    return result;
}

AudioClip::LoadResult AudioClip::FromWavBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        return Fail(name, "not a RIFF/WAVE file");
    }
    const unsigned char* fmt = nullptr;
    uint32_t fmtSize = 0;
    const unsigned char* data = nullptr;
    uint32_t dataSize = 0;
    size_t at = 12;
    // Chunks of other kinds are stepped over by their size; a remainder under 8 bytes cannot hold
    // a chunk header and ends the walk.
    while (at + 8 <= bytes.size()) {
        std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        uint32_t size = ReadU32(&bytes[at + 4]);
        size_t body = at + 8;
        size_t available = bytes.size() - body;
        if (id == "fmt ") {
            if (size > available) return Fail(name, "truncated fmt chunk");
            fmt = &bytes[body];
            fmtSize = size;
        } else if (id == "data") {
            // Some writers leave the size unset when streaming; take what is there.
            data = &bytes[body];
            dataSize = size > available ? static_cast<uint32_t>(available) : size;
        }
        // A 5-byte body at offset 20 puts the next header at 26.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    // The 16 bytes reach to the end of the sample size field, read at offset 14 below.
    if (!fmt || fmtSize < 16) return Fail(name, "missing fmt chunk");
    if (!data) return Fail(name, "missing data chunk");

    uint16_t format = ReadU16(fmt);
    int channels = ReadU16(fmt + 2);
    int rate = static_cast<int>(ReadU32(fmt + 4));
    int bits = ReadU16(fmt + 14);
    // Reading offset 24 takes 26 bytes; a shorter extensible chunk keeps 0xFFFE and is refused on
    // the next line.
    if (format == kFormatExtensible && fmtSize >= 26) format = ReadU16(fmt + 24);  // sub-format GUID's first field
    if (format != kFormatPcm) return Fail(name, "unsupported encoding " + std::to_string(format) + " (need PCM)");
    if (bits != 16) return Fail(name, "unsupported sample size " + std::to_string(bits) + " bits (need 16)");
    if (channels != 1 && channels != 2) return Fail(name, "unsupported channel count " + std::to_string(channels));
    // A stored rate above the int range turns negative and is caught here too.
    if (rate <= 0 || rate > 384000) return Fail(name, "invalid sample rate " + std::to_string(rate));

    size_t count = dataSize / 2;
    // Drops an incomplete last frame: 7 data bytes in stereo make 3 samples, of which 2 are kept.
    count -= count % static_cast<size_t>(channels);
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        // The cast restores the sign: 0x8000 gives -32768 and so -1.0, while 0x7FFF ends just
        // under 1.
        samples[i] = static_cast<int16_t>(ReadU16(data + 2 * i)) / 32768.0f;
    }
    return LoadResult{FromSamples(name, channels, rate, std::move(samples)), {}};
}

}  // namespace eng
