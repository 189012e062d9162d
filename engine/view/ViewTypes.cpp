#include "engine/view/ViewTypes.h"

#include "engine/view/Camera.h"

namespace eng {
void RegisterViewTypes() { RegisterType<Camera>(); }
}  // namespace eng
