/*
 * Makes the editor's classes known to the reflection registry, with one templated call per type
 * and no state of its own. The colour widgets come first and the member editor with its pages
 * second, each group after the using directive that opens its namespace. A new component needs its
 * header included above and a line in the matching group.
 */
#include "game/editor/EditorTypes.h"

#include "engine/core/Reflection.h"
#include "game/editor/ColorPicker.h"
#include "game/editor/ColorSlider.h"
#include "game/editor/ColorWitness.h"
#include "game/editor/HexDisplayer.h"
#include "game/editor/BubbleButton.h"
#include "game/editor/CustomRows.h"
#include "game/editor/EditorPages.h"
#include "game/editor/ElementMember.h"
#include "game/editor/HalyardMenu.h"
#include "game/editor/IGEData.h"
#include "game/editor/InGameEditor.h"
#include "game/editor/MessagePanel.h"
#include "game/editor/HueColorSelector.h"
#include "game/editor/MembersEditor.h"
#include "game/editor/Menu.h"
#include "game/editor/ScriptAccess.h"
#include "game/editor/VectorManager.h"
#include "game/editor/SmallParts.h"
#include "game/editor/Swatch.h"
#include "game/editor/SwatchLibrary.h"

namespace game {

// Both directives stay in force to the end of the function, so a name present in both namespaces
// must be qualified in the second half. Unqualified names are also looked up in game first: a
// class of the same name declared there would be picked instead.
void RegisterEditorTypes() {
    using namespace Tarvex::Visual::UI;
    eng::RegisterType<ColorPicker>();
    eng::RegisterType<ColorDisplayer>();
    eng::RegisterType<LastColor>();
    eng::RegisterType<ColorButton>();
    eng::RegisterType<ColorSlider>();
    eng::RegisterType<HexDisplayer>();
    eng::RegisterType<Wheel>();
    eng::RegisterType<Swatch>();
    eng::RegisterType<SwatchLibrary>();
    // Quit and Rotate live in Tarvex::Visual, one level above the namespace opened here, hence the
    // full names.
    eng::RegisterType<Tarvex::Visual::Quit>();
    eng::RegisterType<Tarvex::Visual::Rotate>();

    using namespace Tarvex::Analysis;
    eng::RegisterType<VariableFields>();
    eng::RegisterType<ScriptAccess>();
    eng::RegisterType<Menu>();
    eng::RegisterType<MenuButton>();
    eng::RegisterType<Background>();
    eng::RegisterType<ElementText>();
    eng::RegisterType<ElementTitle>();
    eng::RegisterType<ElementMember>();
    eng::RegisterType<Vector>();
    eng::RegisterType<VectorManager>();
    eng::RegisterType<MembersEditor>();
    eng::RegisterType<IGEData>();
    eng::RegisterType<InGameEditor>();
    eng::RegisterType<CustomInGameButton>();
    eng::RegisterType<MainMenu>();
    eng::RegisterType<CustomButtonUI>();
    eng::RegisterType<CustomToggle>();
    eng::RegisterType<CustomUnlockableUI>();
    eng::RegisterType<CustomButtonsArea>();
    eng::RegisterType<CustomToggleArea>();
    eng::RegisterType<CustomUnlockableArea>();
    eng::RegisterType<EventsMenu>();
    eng::RegisterType<LevelsMenu>();
    eng::RegisterType<CurrenciesMenu>();
    eng::RegisterType<UIMenu>();
    eng::RegisterType<UnlockableMenu>();
    eng::RegisterType<ElementButtonSelection>();
    eng::RegisterType<HalyardMenu>();
    eng::RegisterType<BubbleButton>();
    eng::RegisterType<HidePanel>();
    eng::RegisterType<Loading>();
    eng::RegisterType<MessagePanel>();
    eng::RegisterType<InformationMessage>();
}

}  // namespace game
