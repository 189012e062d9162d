// Registers the view module's component types with reflection.
#pragma once

namespace eng {
void RegisterViewTypes();
}
