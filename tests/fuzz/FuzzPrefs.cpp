// A saved-settings file of any content, opened as the game and --dump-prefs open it and printed
// as --dump-prefs prints it.
#include <filesystem>
#include <string>

#include "app/somersault/Runner.h"
#include "engine/core/Prefs.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        eng::Log::SetQuiet(true);
        return fuzz::ScratchDir("prefs");
    }();
    std::filesystem::remove_all(dir);
    fuzz::WriteFile(dir / "prefs.sqlite", data, size);
    {
        eng::Prefs prefs;
        std::string err;
        if (prefs.OpenReadOnly(dir.string(), &err)) (void)somersault::PrefsAsJsonText(prefs);
    }
    {
        eng::Prefs prefs;
        std::string err;
        if (prefs.Open(dir.string(), &err)) {
            (void)somersault::PrefsAsJsonText(prefs);
            prefs.SetInt("fuzz", 1);
            prefs.Commit();
        }
    }
    return 0;
}
