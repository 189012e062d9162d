// Registers the chest room, mystery prize and leaderboard components with reflection and
// installs the hooks through which the flip controller and the autoplayer reach them.
#pragma once

namespace game {
void RegisterMetaRoomsTypes();
}
