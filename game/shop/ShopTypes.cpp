#include "game/shop/ShopTypes.h"

#include "game/shop/SkinSettings.h"
#include "game/shop/TrickSettings.h"

namespace game {
void RegisterShopTypes() {
    eng::RegisterType<SkinData>();
    eng::RegisterType<TrickData>();
    eng::RegisterType<SkinSettings>();
    eng::RegisterType<TrickSettings>();
}
}  // namespace game
