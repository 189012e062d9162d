// Registers the UI module's component types with reflection, so scenes can declare them.
#pragma once

namespace eng {
void RegisterUiTypes();
}
