/*
 * Fills a list with one button per cohort and keeps the player's cohort marked. Start fetches the
 * names and the current cohort, and Build turns them into buttons, again at each later opening. A
 * click goes from the button to the menu, which unmarks the previous choice and passes the new one
 * to Halyard; the button then marks itself. Buttons and menu refer to each other through handles,
 * checked before use.
 */
#include "game/editor/HalyardMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "game/editor/ElementMember.h"
#include "game/editor/InGameEditor.h"
#include "game/publisher/Halyard.h"

namespace Tarvex::Analysis {

void ElementButtonSelection::Start() {
    eng::Handle<ElementButtonSelection> self(this);
    // The listener holds a handle and looks the component up at each click, so a click with no
    // component behind it does nothing.
    if (eng::Button* b = button.Get()) b->onClick.AddListener([self] {
            if (ElementButtonSelection* e = self.Get()) e->OnClickEffect();
        });
}

void ElementButtonSelection::SetButton(const std::string& text, HalyardMenu* menu, const eng::Color& color) {
    abTestName = text;
    halyardMenu = eng::Handle<HalyardMenu>(menu);
    mainColor = color;
    if (eng::Text* t = buttonText.Get()) {
        t->text = text;
        t->color = {1, 1, 1, 1};
    }
    if (eng::Image* i = innerCircle.Get()) i->color = color;
    if (eng::Image* o = buttonOutline.Get()) o->color = {1, 1, 1, 1};
}

void ElementButtonSelection::SelectIt() {
    if (eng::Image* i = innerCircle.Get()) i->gameObject->SetActive(true);
    if (eng::Image* o = buttonOutline.Get()) o->color = mainColor;
    if (eng::Text* t = buttonText.Get()) t->color = mainColor;
}

// The exact reverse of SelectIt: the circle is hidden, and outline and text go back to white.
void ElementButtonSelection::UnSelectIt() {
    if (eng::Image* i = innerCircle.Get()) i->gameObject->SetActive(false);
    if (eng::Image* o = buttonOutline.Get()) o->color = {1, 1, 1, 1};
    if (eng::Text* t = buttonText.Get()) t->color = {1, 1, 1, 1};
}

void ElementButtonSelection::OnClickEffect() {
    HalyardMenu* menu = halyardMenu.Get();
    if (!menu) return;
    // The menu goes first and clears the old mark. Pressing the cohort already set changes nothing
    // there, and SelectIt merely paints the same state again.
    menu->OnButtonPressed(abTestName);
    SelectIt();
}

void HalyardMenu::Start() {
    abTests = Halyard::GetAbTests();
    // Leaving here also keeps the division below from meeting a count of zero. Four cohorts give a
    // step of 0.25, so the gradient is sampled at 0, 0.25, 0.5 and 0.75.
    if (abTests.empty()) return;
    addGradientValue = 1.0f / static_cast<float>(abTests.size());
    actualCohort = Halyard::GetPlayerCohort().value_or("");
    Build();
}

void HalyardMenu::Open() {
    Menu::Open();
    // Until Start has filled abTests there is nothing to list, and the first building is left to
    // Start.
    if (!abTests.empty()) Build();
}

void HalyardMenu::Build() {
    eng::GameObject* parent = content.Get();
    if (!parent) return;
    eng::World& world = gameObject->GetWorld();
    // The content is emptied first, buttons and gaps alike, because Build runs repeatedly and
    // would otherwise append a second list.
    for (eng::GameObject* child : parent->transform.Children()) world.Destroy(child);
    customButtons.clear();
    const InGameEditor* editor = InGameEditor::instance();
    const IGEData* data = editor ? editor->data.Get() : nullptr;
    const eng::Color first{0.16f, 0.16f, 0.16f, 1};  // the first row background
    for (size_t i = 0; i < abTests.size(); ++i) {
        eng::GameObject* go = eng::InstantiatePrefab(world.GetEngine(), elementButtonSelection, parent);
        auto* b = go ? go->GetComponent<ElementButtonSelection>() : nullptr;
        // A template that yields no button skips its row. The colours of the others stay put,
        // since they depend on i and not on the buttons made.
        if (!b) continue;
        const eng::Color c = data ? data->Evaluate(addGradientValue * static_cast<float>(i)) : eng::Color{1, 1, 1, 1};
        b->SetButton(abTests[i], this, c);
        if (abTests[i] == actualCohort) b->SelectIt();
        else b->UnSelectIt();
        customButtons.emplace_back(b);
        if (eng::GameObject* gap = eng::InstantiatePrefab(world.GetEngine(), miniSpace, parent))
            if (auto* img = gap->GetComponent<eng::Image>()) img->color = first;
    }
}

void HalyardMenu::OnButtonPressed(const std::string& newCohort) {
    if (newCohort == actualCohort) return;
    // This must run before actualCohort is replaced, because the button to unmark is found by the
    // old name.
    for (auto& h : customButtons)
        if (ElementButtonSelection* b = h.Get(); b && b->abTestName == actualCohort) b->UnSelectIt();
    actualCohort = newCohort;
    Halyard::SetPlayerCohort(newCohort);
}

void ElementButtonSelection::Reflect(eng::TypeBuilder<ElementButtonSelection>& t) {
    t.Field("buttonText", &ElementButtonSelection::buttonText)
        .Field("buttonOutline", &ElementButtonSelection::buttonOutline)
        .Field("innerCircle", &ElementButtonSelection::innerCircle)
        .Field("button", &ElementButtonSelection::button);
}

}  // namespace Tarvex::Analysis
