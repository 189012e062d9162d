// A meta store file of any content, read as the next launch reads it (the whole folder into the
// cache, then typed reads), and written back by a save. A value that decodes re-encodes to the
// same bytes (records aside, whose field text may be spelled differently).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/CoreTypes.h"
#include "game/meta/BinaryPrefs.h"
#include "game/meta/BinaryUtility.h"
#include "game/meta/MetaTypes.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        eng::Log::SetQuiet(true);
        return fuzz::ScratchDir("metastore");
    }();
    std::filesystem::remove_all(dir);
    fuzz::WriteFile(dir / "OfflineEarnings.tarvexsave", data, size);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (std::optional<game::BinaryValue> v = game::BinaryUtility::Decode(bytes))
        if (!std::holds_alternative<game::BinaryRecord>(*v) && game::BinaryUtility::Encode(*v) != bytes) std::abort();

    eng::EngineConfig cfg;
    cfg.dataDir = dir.string();
    cfg.loadProject = false;
    eng::Engine engine(cfg);
    game::InstallCoreServices(engine);
    game::InstallMetaServices(engine);
    (void)game::BinaryPrefs::GetInt("OfflineEarnings");
    (void)game::BinaryPrefs::GetString("OfflineEarnings");
    (void)game::BinaryPrefs::HasKey("OfflineEarnings", true);
    game::BinaryPrefs::SetBool("IncrementalAlreadyShown", true);
    game::BinaryPrefs::ForceSave();
    return 0;
}
