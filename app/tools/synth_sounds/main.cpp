// synth_sounds: renders the game's sounds into a folder, one WAV per sound.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "SoundBank.h"
#include "WavWriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // A folder that already exists leaves ec clear, so repeated runs into the same place work.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    size_t bytes = 0;
    // Each maker is called when its turn comes, so one group of sounds is freed before the next is
    // rendered.
    for (auto make : {synth::MakeEffects, synth::MakeLoops, synth::MakeVoices}) {
        for (synth::Sound& sound : make()) {
            const std::string path = (folder / (sound.name + ".wav")).string();
            // Taken before the samples are moved away, because the size total and the printed
            // duration need it afterwards.
            const size_t length = sound.samples.size();
            std::string error;
            // A failed file is counted and skipped; the remaining sounds are still written and the
            // exit code becomes 1.
            if (!synth::WriteWav(path, std::move(sound.samples), {sound.peak, sound.loop}, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                ++failures;
                continue;
            }
            // Header plus two bytes per sample: 0.28 s is 12348 samples, or 24740 bytes.
            bytes += 44 + 2 * length;
            std::printf("%-16s %6.2f s%s\n", sound.name.c_str(), static_cast<double>(length) / synth::kRate,
                        sound.loop ? "  (loop)" : "");
        }
    }
    std::printf("total %.2f MB\n", static_cast<double>(bytes) / 1e6);
    return failures == 0 ? 0 : 1;
}
