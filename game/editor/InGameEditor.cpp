/*
 * Runs the in-game editor's life: one live instance, opened from the bubble and closed by its
 * button, with game time stopped in between. Awake decides whether this object becomes that
 * instance, and only then does Init wire the widgets. OpenInGameEditor and CloseInGameEditor work
 * as a pair around the saved time scale. The gradient lookup of the settings and the component
 * that registers custom buttons are also defined here.
 */
#include "game/editor/InGameEditor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStatics.h"
#include "game/editor/BubbleButton.h"
#include "game/editor/ChatSettings.h"
#include "game/editor/EditorPages.h"
#include "game/editor/MessagePanel.h"
#include "game/editor/ScriptAccess.h"

namespace Tarvex::Analysis {

namespace {
// Holds the one live editor: Awake fills it, instance() reads it and OnDestroy clears it.
struct LiveEditor {
    eng::Handle<InGameEditor> editor;
};
}  // namespace

eng::Color IGEData::Evaluate(float t) const {
    if (gradient.empty()) return {1, 1, 1, 1};
    if (gradient.size() == 1) return gradient.front();
    // With three stops, t = 0.75 gives x = 1.5, halfway between the second and third.
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(gradient.size() - 1);
    // At t = 1 the position is the last stop, which has no successor; holding i one lower makes
    // the blend factor 1 and yields that stop exactly.
    const size_t i = std::min(static_cast<size_t>(std::floor(x)), gradient.size() - 2);
    return eng::Color::Lerp(gradient[i], gradient[i + 1], x - static_cast<float>(i));
}

InGameEditor* InGameEditor::instance() { return GameStatics::Get<LiveEditor>().editor.Get(); }

bool InGameEditor::IsCompatible(const eng::FieldInfo& field) { return ScriptAccess::IsCompatible(field); }

void InGameEditor::Awake() {
    // A switched-off editor leaves before registering, so instance() never returns it and no
    // widget is wired.
    if (data && data->forceUnActivation) {
        gameObject->SetActive(false);
        return;
    }
    auto& live = GameStatics::Get<LiveEditor>();
    // A later copy, such as one brought by another scene, removes itself. Its isInstance stays
    // false, so its OnDestroy does not touch the live one.
    if (InGameEditor* other = live.editor.Get(); other && other != this) {
        gameObject->GetWorld().Destroy(gameObject);
        return;
    }
    live.editor = eng::Handle<InGameEditor>(this);
    isInstance = true;
    // Detached from its parent before being kept across scene loads, so it doesn't depend on what
    // becomes of that parent.
    transform().SetParent(nullptr, true);
    gameObject->GetWorld().DontDestroyOnLoad(gameObject);
    if (data) slackCode = data->slackCode;
    Init();
}

void InGameEditor::OnDestroy() {
    if (!isInstance) return;
    // Closing restores the time scale; an editor destroyed while open would otherwise leave the
    // game stopped.
    if (isOpen) CloseInGameEditor();
    auto& live = GameStatics::Get<LiveEditor>();
    if (live.editor.Get() == this) live.editor = {};
}

// Chat answers arrive here, on the game thread, whichever page is showing.
void InGameEditor::Update() { ChatLink::Get().Pump(); }

void InGameEditor::Init() {
    if (BubbleButton* b = bubbleButton.Get()) {
        b->gameObject->SetActive(true);
        eng::Handle<InGameEditor> self(this);
        b->onClickEvent.Subscribe([self] {
            if (InGameEditor* e = self.Get()) e->OpenInGameEditor();
        });
    }
    if (HidePanel* h = hidePanel.Get()) h->gameObject->SetActive(true);
    if (eng::Canvas* c = canvas.Get()) c->sortingOrder = 29999;
    // There is no network probe on the devices we run on: the report can go out when the chat
    // service is configured.
    canSlack = ChatSettings::Load(gameObject->GetWorld().GetEngine().config.dataDir).HasEndpoint();
    eng::Handle<InGameEditor> self(this);
    if (eng::Button* close = closeButton.Get()) close->onClick.AddListener([self] {
            if (InGameEditor* e = self.Get()) e->CloseInGameEditor();
        });
    if (MainMenu* m = mainMenu.Get()) m->gameObject->SetActive(false);
}

void InGameEditor::OpenInGameEditor() {
    MainMenu* menu = mainMenu.Get();
    // Opening twice must do nothing: a second pass would save the stopped scale of 0 as the normal
    // one, and closing would then not restart the game.
    if (isOpen || !menu) return;
    isOpen = true;
    menu->CheckButtonAvailability();
    eng::Time& time = gameObject->GetWorld().GetEngine().time;
    // Saved rather than assumed to be 1, so a game running at 0.5 returns to 0.5.
    normalTimeScale = time.timeScale;
    time.timeScale = 0;
    menu->gameObject->SetActive(true);
    menu->OpenLastMenu();
}

void InGameEditor::CloseInGameEditor() {
    if (!isOpen) return;
    isOpen = false;
    if (MainMenu* menu = mainMenu.Get()) menu->gameObject->SetActive(false);
    // Puts back the scale saved at opening, overwriting any change made to it meanwhile.
    gameObject->GetWorld().GetEngine().time.timeScale = normalTimeScale;
    if (eng::Trace& trace = gameObject->GetWorld().GetEngine().trace; trace.Active()) trace.Emit("editor", {{"page", "closed"}});
}

void CustomInGameButton::Start() {
    CustomButtonData d;
    d.name = name;
    d.order = order;
    d.category = category;
    d.textColor = textColor;
    d.backgroundColor = backgroundColor;
    // The action captures the target's handle and the method name instead of this component, so it
    // doesn't need the component when pressed.
    eng::Handle<eng::Component> t = target;
    const std::string op = method;
    if (!op.empty())
        d.action = [t, op] {
            // Target and method are looked up at each press; if either is not found, the press
            // does nothing.
            eng::Component* c = t.Get();
            if (!c) return;
            if (const eng::MethodInfo* m = c->GetTypeInfo().FindMethod(op)) m->call(static_cast<void*>(c));
        };
    InGameButtons::Get().events.Add(d);
    registered = true;
}

void CustomInGameButton::OnDestroy() {
    // Removal goes by name and is announced only if Start ran, since a component destroyed earlier
    // never added its button.
    if (registered) InGameButtons::Get().OnRemove.Invoke(name);
}

void InGameEditor::Reflect(eng::TypeBuilder<InGameEditor>& t) {
    t.Field("forceIGEinEditor", &InGameEditor::forceIGEinEditor)
        .Field("data", &InGameEditor::data)
        .Field("mainMenu", &InGameEditor::mainMenu)
        .Field("bubbleButton", &InGameEditor::bubbleButton)
        .Field("hidePanel", &InGameEditor::hidePanel)
        .Field("canvas", &InGameEditor::canvas)
        .Field("closeButton", &InGameEditor::closeButton)
        .Method("OpenInGameEditor", &InGameEditor::OpenInGameEditor)
        .Method("CloseInGameEditor", &InGameEditor::CloseInGameEditor);
}

}  // namespace Tarvex::Analysis
