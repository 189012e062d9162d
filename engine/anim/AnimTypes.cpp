/*
 * Registers both clip-playing components, the state-driven one and the simple one.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace eng {
void RegisterAnimTypes() {
    RegisterType<Animator>();
    RegisterType<Animation>();
}
}  // namespace eng
