/*
 * Hands the player's component and record types to the engine's reflection one by one, then
 * installs the hooks through which the flip controller reaches haptics, cue sounds and level info.
 */
#include "game/player/PlayerTypes.h"

#include "game/player/ColliderHandler.h"
#include "game/player/DeathTrigger.h"
#include "game/player/FollowCamera.h"
#include "game/player/GameCore.h"
#include "game/player/LandPointHelper.h"
#include "game/player/Movers.h"
#include "game/player/PhysicsQuality.h"
#include "game/player/PlayerHooksInstall.h"
#include "game/player/PoseTools.h"
#include "game/player/QX_Controller.h"
#include "game/player/RagdollSkin.h"

namespace game {
void RegisterPlayerTypes() {
    eng::RegisterType<ConfAngular>();
    eng::RegisterType<MuscleController>();
    eng::RegisterType<LegAttacher>();
    eng::RegisterType<LegsManager>();
    eng::RegisterType<FootLanderDetector>();
    eng::RegisterType<RZ_Helper>();
    eng::RegisterType<LandPointHelper>();
    eng::RegisterType<ColliderHandler>();
    eng::RegisterType<PoseSetup>();
    eng::RegisterType<RuntimePoseChanger>();
    eng::RegisterType<CharacterMover>();
    eng::RegisterType<BackwardMovementBlockController>();
    // The two bases are registered as usable types: their virtuals do nothing or give neutral
    // answers, such as no boost and a factor of 1.
    eng::RegisterType<FlipComboHandlerBase>();
    eng::RegisterType<PlayerBoosterBase>();
    eng::RegisterType<QX_Controller>();
    eng::RegisterType<DeathTrigger>();
    eng::RegisterType<GameCore>();
    eng::RegisterType<BodyPartMesh>();
    eng::RegisterType<RagdollSkin>();
    eng::RegisterType<FollowCamera>();
    eng::RegisterType<PhysicsQuality>();
    // Slots the install leaves empty must be tested before a call, since calling an empty
    // std::function throws.
    InstallPlayerHooks();
}
}  // namespace game
