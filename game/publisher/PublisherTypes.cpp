/*
 * Registers BackflipConfig with reflection; further remote records would be added here.
 */
#include "game/publisher/PublisherTypes.h"

#include "game/publisher/RemoteRecords.h"

namespace game {
void RegisterPublisherTypes() { eng::RegisterType<BackflipConfig>(); }
}  // namespace game
