/*
 * Keeps a sleeping coin for each prefab path and answers value queries from it. Each lookup goes
 * through the holder object first, because finding it gone is what empties the map; only then is
 * the path searched, or instantiated and remembered. The cache lives in GameStatics, so callers
 * share it.
 */
#include "game/scoring/CoinTemplates.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneIO.h"
#include "game/core/GameStatics.h"
#include "game/scoring/Coin.h"

namespace coins {
namespace {

struct TemplateCache {
    eng::Handle<eng::GameObject> holder;
    std::map<std::string, eng::Handle<Coin>, std::less<>> coins;
};

eng::GameObject* Holder(TemplateCache& cache) {
    if (eng::GameObject* h = cache.holder.Get()) return h;
    // A new scene: the old holder and every template under it are gone.
    cache.coins.clear();
    eng::World& world = eng::Engine::Current()->world;
    eng::GameObject* h = world.CreateObject("CoinTemplates");
    h->SetActive(false);  // templates never wake: no set-up, no spin, no trigger
    cache.holder = h;
    return h;
}

}  // namespace

Coin* TemplateCoin(const std::string& prefabPath) {
    TemplateCache& cache = GameStatics::Get<TemplateCache>();
    // Must come before the search: it drops the coins of a scene that has ended.
    eng::GameObject* holder = Holder(cache);
    if (auto it = cache.coins.find(prefabPath); it != cache.coins.end())
        if (Coin* c = it->second.Get()) return c;
    eng::GameObject* go = eng::InstantiatePrefab(*eng::Engine::Current(), prefabPath, holder);
    Coin* coin = go ? go->GetComponentInChildren<Coin>(true) : nullptr;
    if (go && !coin) eng::Log::Error("Coin template has no Coin: " + prefabPath);
    cache.coins[prefabPath] = coin;
    return coin;
}

void TemplateValues(const std::vector<std::string>& prefabPaths, std::vector<CoinAmount>& out) {
    out.clear();
    for (const std::string& path : prefabPaths) {
        Coin* c = TemplateCoin(path);
        // A failed path still takes a slot, so out[i] belongs to prefabPaths[i] and an index
        // chosen from the values fits the path list.
        out.push_back(c ? c->GetCoinValue() : CoinAmount(0));
    }
}

}  // namespace coins
