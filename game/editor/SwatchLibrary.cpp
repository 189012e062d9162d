/*
 * Builds the row of saved colours from the prefs, adds the picker's current colour on request and
 * keeps the saved positions in step with the list. Start loads the saved records through
 * AddSwatch, the same path a new colour takes, and each added swatch saves itself at its position.
 * Deleting leaves a gap in the keys, which SaveSwatches closes at the next mode switch or on
 * quitting.
 */
#include "game/editor/SwatchLibrary.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneIO.h"
#include "engine/ui/UiRaycastAll.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameStatics.h"

namespace Tarvex::Visual::UI {

SwatchModeEvents& SwatchModeEvents::Get() { return GameStatics::Get<SwatchModeEvents>(); }

void SwatchLibrary::Start() {
    if (eng::GameObject* c = content.Get())
        for (eng::GameObject* child : c->transform.Children()) gameObject->GetWorld().Destroy(child);
    swatches.clear();
    eng::Handle<SwatchLibrary> self(this);
    if (eng::Button* b = addButton.Get()) b->onClick.AddListener([self] {
            if (SwatchLibrary* l = self.Get()) l->AddButton();
        });
    RefreshSavedSwatches();
}

void SwatchLibrary::RefreshSavedSwatches() {
    eng::Prefs& prefs = gameObject->GetWorld().GetEngine().prefs;
    int last = -1;
    // Loading stops at the first missing key: with keys 0, 1 and 3 present, only 0 and 1 are read.
    for (int i = 0; i <= kMaxSaved && prefs.HasKey(Swatch::KeyFor(i)); ++i) {
        RefreshSavedSwatch(prefs.GetString(Swatch::KeyFor(i)), Swatch::KeyFor(i));
        last = i;
    }
    // A skipped entry shifts the later swatches down a position; the keys past the last one
    // now saved held copies of them and would load twice next time.
    for (int i = static_cast<int>(swatches.size()); i <= last; ++i) prefs.DeleteKey(Swatch::KeyFor(i));
}

bool SwatchLibrary::RefreshSavedSwatch(const std::string& text, const std::string& key) {
    const auto record = HSVA::FromJson(text);
    if (!record) {
        eng::Log::Warning("SwatchLibrary: saved setting " + key + " is not a colour record; skipped");
        return false;
    }
    AddSwatch(MakeHSVA(*record));
    return true;
}

void SwatchLibrary::AddButton() {
    ColorPicker* p = colorPicker.Get();
    if (!p || !p->hsva) return;  // no colour yet: nothing to keep
    AddSwatch(p->hsva);
}

Swatch* SwatchLibrary::AddSwatch(const HSVARef& record) {
    eng::GameObject* parent = content.Get();
    if (!parent || !record) return nullptr;
    eng::GameObject* go = eng::InstantiatePrefab(gameObject->GetWorld().GetEngine(), swatchPrefab, parent);
    Swatch* s = go ? go->GetComponent<Swatch>() : nullptr;
    if (!s) {
        if (go) gameObject->GetWorld().Destroy(go);
        eng::Log::Error("SwatchLibrary: swatchPrefab " + swatchPrefab + " holds no Swatch");
        return nullptr;
    }
    // Must come before SetIndex, which saves the record set here.
    s->SetUpSwatch(this, record);
    // A swatch made during delete mode missed the event that shows the mark, so the mark is set by
    // hand.
    if (deleteMode) s->ShowDeletedImage();
    else s->HideDeletedImage();
    swatches.emplace_back(s);
    s->SetIndex(static_cast<int>(swatches.size()) - 1);
    return s;
}

void SwatchLibrary::Forget(Swatch* swatch) {
    // Handles whose swatch is already gone are dropped along with the given one.
    std::erase_if(swatches, [swatch](const eng::Handle<Swatch>& h) { return h.Get() == swatch || !h.Get(); });
}

void SwatchLibrary::Update() {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    // This tests a held button: the long press that turned delete mode on does not end it while
    // the pointer stays over a swatch.
    if (!deleteMode || !engine.input.GetMouseButton(0)) return;
    auto* ui = engine.GetSystem<eng::UiSystem>();
    if (!ui) return;
    eng::RaycastAll(*ui, engine.input.MousePosition(), hits);
    if (!CheckForSwatches(hits)) SwitchMode();
}

bool SwatchLibrary::CheckForSwatches(const std::vector<eng::GameObject*>& hits) {
    return std::any_of(hits.begin(), hits.end(), [](eng::GameObject* o) { return o && o->GetComponentInParent<Swatch>(); });
}

void SwatchLibrary::SwitchMode() {
    // Saving here renumbers the swatches after any deletions made in the mode being left.
    SaveSwatches();
    deleteMode = !deleteMode;
    if (deleteMode) SwatchModeEvents::Get().OnDeleteMode.Invoke();
    else SwatchModeEvents::Get().OnNormalMode.Invoke();
}

void SwatchLibrary::SaveSwatches() {
    std::erase_if(swatches, [](const eng::Handle<Swatch>& h) { return !h.Get(); });
    eng::Prefs& prefs = gameObject->GetWorld().GetEngine().prefs;
    // The order must be ascending. After the second of three is deleted, the third moves from 2 to
    // 1; going down, a move could delete a key its neighbour had just written.
    for (size_t i = 0; i < swatches.size(); ++i) {
        Swatch* s = swatches[i].Get();
        s->SetIndex(static_cast<int>(i));
        if (s->hsva) prefs.SetString(Swatch::KeyFor(static_cast<int>(i)), s->hsva->ToJSon());
    }
}

}  // namespace Tarvex::Visual::UI
