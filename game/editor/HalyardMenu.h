// The publisher page: one choice button per A/B cohort the publisher's services know, coloured
// along the editor's gradient; choosing another cohort than the player's sets it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/editor/Menu.h"

namespace Tarvex::Analysis {

class HalyardMenu;

// A radio-style button of a choice list.
class ElementButtonSelection : public eng::Component {
    ENG_COMPONENT(ElementButtonSelection, eng::Component)
public:
    eng::Handle<eng::Text> buttonText;
    eng::Handle<eng::Image> buttonOutline;
    eng::Handle<eng::Image> innerCircle;
    eng::Handle<eng::Button> button;
    std::string abTestName;
    eng::Handle<HalyardMenu> halyardMenu;
    eng::Color mainColor{1, 1, 1, 1};

    void Start() override;
    void SetButton(const std::string& text, HalyardMenu* menu, const eng::Color& color);
    void SelectIt();
    void UnSelectIt();
    void OnClickEffect();

    static void Reflect(eng::TypeBuilder<ElementButtonSelection>& t);
};

class HalyardMenu : public Menu {
    ENG_COMPONENT(HalyardMenu, Menu)
public:
    eng::Handle<eng::GameObject> content;
    std::string elementButtonSelection;  // template
    std::string miniSpace;               // template
    std::vector<eng::Handle<ElementButtonSelection>> customButtons;
    std::vector<std::string> abTests;
    std::string actualCohort;
    float addGradientValue = 0;

    void Start() override;
    void Open() override;
    void Build();
    void OnButtonPressed(const std::string& newCohort);

    static void Reflect(eng::TypeBuilder<HalyardMenu>& t) {
        t.Field("content", &HalyardMenu::content)
            .Field("elementButtonSelection", &HalyardMenu::elementButtonSelection)
            .Field("miniSpace", &HalyardMenu::miniSpace);
    }
};

}  // namespace Tarvex::Analysis
