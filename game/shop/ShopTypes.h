// Registers the catalogue records with reflection.
#pragma once

namespace game {
void RegisterShopTypes();
}
