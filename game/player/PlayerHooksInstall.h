// Installs the flip controller's hooks into the subsystems the shipped game has: haptic
// impulses through the engine's haptics (which honour the saved mute), the level play
// manager's cue sounds and level info, and level flow's clearing of the finish flag. Hooks
// whose subsystem is not part of the game yet (the race, the menu buttons, the upgrade panel,
// the chest room) stay unset and are skipped by the controller.
#pragma once

namespace game {
void InstallPlayerHooks();
}
