/*
 * Passes the UI component classes one after another to the engine's type registration, in a single
 * call for the whole module.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GradientImage.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {

// A new UI component needs its own line here and its definition among the includes above. Button,
// Toggle, Slider and RectMask2D have no header of their own name there; their definitions arrive
// through the others.
void RegisterUiTypes() {
    RegisterType<RectTransform>();
    RegisterType<Canvas>();
    RegisterType<CanvasGroup>();
    RegisterType<Image>();
    RegisterType<Text>();
    RegisterType<Button>();
    RegisterType<Toggle>();
    RegisterType<Slider>();
    RegisterType<InputField>();
    RegisterType<Dropdown>();
    RegisterType<ScrollRect>();
    RegisterType<RectMask2D>();
    RegisterType<ShineEffect>();
    RegisterType<GradientImage>();
    RegisterType<VerticalLayoutGroup>();
    RegisterType<GridLayoutGroup>();
}

}  // namespace eng
