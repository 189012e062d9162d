// Registers automatic quality's components, records and controllers. Call once before scenes load.
#pragma once

namespace game {
void RegisterQualityTypes();
}
