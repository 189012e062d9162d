/*
 * Turns presses on one saved colour into picking it, deleting it or switching the library's delete
 * mode, and keeps its record in the prefs. OnPointerDown starts a press, which ends either in
 * Update as a long one or in OnPointerUp as a tap; mouseDown links the three. The delete mark
 * follows the shared SwatchModeEvents.
 */
#include "game/editor/Swatch.h"

#include "engine/core/GameObject.h"
#include "game/editor/SwatchLibrary.h"

namespace Tarvex::Visual::UI {

void Swatch::SetUpSwatch(SwatchLibrary* library, const HSVARef& record) {
    swatchLibrary = eng::Handle<SwatchLibrary>(library);
    hsva = record;
    if (eng::Image* img = image.Get(); img && record) img->color = record->HSVAToColor();
}

// Drops the old position's key before writing the new one, so a move from 2 to 1 leaves no copy
// under "Swatch2".
void Swatch::SetIndex(int position) {
    eng::Prefs& prefs = gameObject->GetWorld().GetEngine().prefs;
    if (index >= 0 && prefs.HasKey(KeyFor(index))) prefs.DeleteKey(KeyFor(index));
    index = position;
    if (hsva) prefs.SetString(KeyFor(index), hsva->ToJSon());
}

void Swatch::ChangeColor() {
    SwatchLibrary* lib = swatchLibrary.Get();
    if (!lib) return;
    if (ColorPicker* p = lib->colorPicker.Get()) p->ChangeColor(hsva);
}

void Swatch::ShowDeletedImage() {
    if (eng::GameObject* d = deletedImage.Get()) d->SetActive(true);
}
void Swatch::HideDeletedImage() {
    if (eng::GameObject* d = deletedImage.Get()) d->SetActive(false);
}

// The editor pauses the game while it is open, so presses are timed on the real clock: on the
// scaled clock a long press would never end while the picker is in use.
void Swatch::OnPointerDown(const eng::PointerEventData&) {
    if (mouseDown) return;
    startTime = gameObject->GetWorld().GetEngine().time.unscaledTime;
    mouseDown = true;
}

void Swatch::Update() {
    if (!mouseDown) return;
    // A press begun at 10.0 s turns long once the clock passes 11.0 s. Clearing mouseDown makes
    // the release that follows do nothing.
    if (startTime + 1 < gameObject->GetWorld().GetEngine().time.unscaledTime) {
        mouseDown = false;
        if (SwatchLibrary* lib = swatchLibrary.Get()) lib->SwitchMode();
    }
}

void Swatch::OnPointerUp(const eng::PointerEventData&) {
    if (!mouseDown) return;
    SwatchLibrary* lib = swatchLibrary.Get();
    if (lib && lib->deleteMode) {
        StopListening();
        eng::Prefs& prefs = gameObject->GetWorld().GetEngine().prefs;
        // Later swatches keep their positions for now; the library's SaveSwatches closes the gap.
        if (index >= 0) prefs.DeleteKey(KeyFor(index));
        lib->Forget(this);
        gameObject->GetWorld().Destroy(gameObject);
    } else {
        ChangeColor();
    }
    mouseDown = false;
}

void Swatch::OnEnable() {
    // Ends any earlier subscriptions, so enabling twice does not leave two.
    StopListening();
    eng::Handle<Swatch> self(this);
    SwatchModeEvents& ev = SwatchModeEvents::Get();
    deleteToken = ev.OnDeleteMode.Subscribe([self] {
        if (Swatch* s = self.Get()) s->ShowDeletedImage();
    });
    normalToken = ev.OnNormalMode.Subscribe([self] {
        if (Swatch* s = self.Get()) s->HideDeletedImage();
    });
}

void Swatch::OnDisable() { StopListening(); }

void Swatch::StopListening() {
    SwatchModeEvents& ev = SwatchModeEvents::Get();
    if (deleteToken) ev.OnDeleteMode.Unsubscribe(deleteToken);
    if (normalToken) ev.OnNormalMode.Unsubscribe(normalToken);
    // Zero means not subscribed, which lets StopListening be called repeatedly.
    deleteToken = normalToken = 0;
}

}  // namespace Tarvex::Visual::UI
