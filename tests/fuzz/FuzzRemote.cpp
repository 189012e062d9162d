// The publisher's configuration and its remote records, read from the data folder's file as the
// facade reads them at start-up, then each record loaded as the game asks for it.
#include "game/publisher/PublisherConfig.h"
#include "game/publisher/RemoteRecords.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::GameEngine();
    static const std::filesystem::path dir = fuzz::ScratchDir("remote");
    engine.app.persistentDataPath = dir.string();
    fuzz::WriteFile(dir / "publisher.json", data, size);
    PublisherConfig c = PublisherConfig::Load(engine, nlohmann::json::object());
    if (auto it = c.records.find(BackflipConfig::kTypeName); it != c.records.end() && !it->is_null()) {
        BackflipConfig value{};
        eng::LoadContext ctx;
        ctx.file = "publisher configuration";
        ctx.where.push_back(BackflipConfig::kTypeName);
        (void)eng::Serializer<BackflipConfig>::Load(value, *it, ctx);
    }
    return 0;
}
