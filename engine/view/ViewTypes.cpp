/*
 * Makes the view types known to reflection in one call, the SkySettings record as well as the
 * components that use it.
 */
#include "engine/view/ViewTypes.h"

#include "engine/view/Camera.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/Sky.h"
#include "engine/view/TextMesh.h"

namespace eng {
void RegisterViewTypes() {
    RegisterType<Camera>();
    RegisterType<Light>();
    RegisterType<MeshRenderer>();
    RegisterType<TextMesh>();
    RegisterType<Material>();
    RegisterType<SkySettings>();
    RegisterType<Sky>();
}
}  // namespace eng
