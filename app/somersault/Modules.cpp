#include "app/somersault/Modules.h"

#include "engine/view/ViewTypes.h"

namespace somersault {

void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::RegisterViewTypes();
}

void InstallSystems(eng::Engine& /*engine*/) {}

}  // namespace somersault
