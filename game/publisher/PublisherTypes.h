// Registers the publisher facade's records with reflection.
#pragma once

namespace game {
void RegisterPublisherTypes();
}
