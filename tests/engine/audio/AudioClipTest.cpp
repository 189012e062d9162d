/*
 * Checks the WAV loader against files built byte by byte in memory and written to a temporary
 * folder. MakeWav produces the bytes, Write turns them into a file and returns its path, and
 * AudioClip::Load reads that path back. One test checks the decoded format and samples; the other
 * breaks one property at a time and expects an error naming both the file and the cause.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace eng {
namespace {

// Builds a canonical 44-byte-header PCM WAV; the fields are parameters so a test can break one.
std::vector<unsigned char> MakeWav(int channels, int rate, int bits, const std::vector<int16_t>& samples,
                                   uint16_t format = 1) {
    std::vector<unsigned char> b;
    // WAV numbers are little-endian, so the low byte goes first whatever the host's order: 22050
    // (0x5622) is written as 22 56.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(v & 0xFF); b.push_back(v >> 8); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i])); };
    // Samples are stored as two bytes each even when bits says otherwise, so the 8-bit case
    // differs in its header fields only.
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    tag("fmt "); u32(16); u16(format); u16(static_cast<uint16_t>(channels)); u32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 22050 Hz stereo at 16 bits gives 88200 and 4.
    u32(static_cast<uint32_t>(rate * channels * bits / 8)); u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    // The tag helper copies four bytes, so the terminating zero of "abc" serves as the pad byte. A
    // reader that skips only the declared 3 bytes would look for the data chunk one byte too
    // early.
    tag("LIST"); u32(3); tag("abc");  // odd-sized chunk with its pad byte
    tag("data"); u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return b;
}

class AudioClipFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::filesystem::path path = dir / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before the path is handed to the loader.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Made anew for each test, since the fixture is constructed per test and TearDown deletes the
    // folder. The process id keeps test processes running side by side out of each other's files.
    std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("eng_audio_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
};

TEST_F(AudioClipFileTest, LoadsStereoPcmWithItsRateAndSamples) {
    std::string path = Write("steps.wav", MakeWav(2, 22050, 16, {16384, -16384, 32767, -32768, 0, 8192}));
    AudioClip::LoadResult result = AudioClip::Load(path);
    ASSERT_TRUE(result.Ok()) << result.error;
    const AudioClip& clip = *result.clip;
    EXPECT_EQ(clip.Name(), "steps");
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_EQ(clip.SampleRate(), 22050);
    // Six interleaved values over two channels make three frames. Sample takes the frame first,
    // then the channel.
    EXPECT_EQ(clip.Frames(), 3);
    EXPECT_DOUBLE_EQ(clip.LengthSeconds(), 3.0 / 22050);
    // Samples are scaled by 32768: 16384 becomes 0.5, 8192 becomes 0.25 and the lowest value,
    // -32768, lands exactly on -1.
    EXPECT_FLOAT_EQ(clip.Sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip.Sample(0, 1), -0.5f);
    EXPECT_FLOAT_EQ(clip.Sample(1, 1), -1.0f);
    EXPECT_FLOAT_EQ(clip.Sample(2, 1), 0.25f);
}

TEST_F(AudioClipFileTest, BadFilesFailWithAMessageNamingTheFile) {
    struct Case {
        const char* file;
        std::vector<unsigned char> bytes;
        const char* why;
    };
    std::vector<unsigned char> truncated = MakeWav(1, 8000, 16, {1, 2, 3});
    // The RIFF header takes 12 bytes and the fmt chunk's own header 8, so cutting at 30 leaves 10
    // of the 16 format bytes.
    truncated.resize(30);
    const Case cases[] = {
        {"text.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "RIFF"},
        {"empty.wav", {}, "RIFF"},
        {"eight_bit.wav", MakeWav(1, 8000, 8, {1, 2}), "16"},
        {"float.wav", MakeWav(1, 8000, 16, {1, 2}, 3), "PCM"},
        {"surround.wav", MakeWav(6, 8000, 16, {1, 2, 3, 4, 5, 6}), "channel"},
        {"truncated.wav", truncated, "fmt"},
    };
    for (const Case& c : cases) {
        std::string path = Write(c.file, c.bytes);
        AudioClip::LoadResult result = AudioClip::Load(path);
        EXPECT_FALSE(result.Ok()) << c.file;
        // The full path is looked for, not just the file name, while the short reason text leaves
        // the rest of the wording free.
        EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
    }
    // A path that was never written must also come back as an error result.
    AudioClip::LoadResult missing = AudioClip::Load((dir / "absent.wav").string());
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.error.find("absent.wav"), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace eng
