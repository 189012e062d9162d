/*
 * Fills the chest room at each opening and carries a chest from tap to reward. OnOpen builds or
 * reuses the chests and keys and sets the best reward's picture. After that UseAKey spends a key
 * and starts the chest, OpenChest gives it its content and has the panel collect, and
 * OnChestOpened decides whether play goes on, the buttons appear or the room closes. Keys and
 * chests stay in their lists between openings, so a later opening resets them instead of creating
 * them again.
 */
#include "game/meta/ChestRoomView.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "engine/haptics/Haptics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "game/meta/Chest.h"
#include "game/meta/ChestRoomAdapter.h"

namespace {
constexpr eng::Color kWhite{1, 1, 1, 1};
void MediumImpact() {
    if (eng::Haptics* h = eng::Haptics::Current()) h->MediumImpact();
}
}  // namespace

void KeyVisual::Enable() {
    // Set even when there is no image: this flag, not the picture, decides whether the key can be
    // used.
    isKeyEnable = true;
    if (eng::Image* i = image.Get()) {
        i->sprite = keyEnable;
        i->color = kWhite;
    }
    if (eng::Image* glow = fadeLight.Get()) glow->gameObject->SetActive(true);
}

void KeyVisual::Disable() {
    isKeyEnable = false;
    if (eng::Image* i = image.Get()) {
        i->sprite = keyDisable;
        i->color = disableColor;
    }
    if (eng::Image* glow = fadeLight.Get()) glow->gameObject->SetActive(false);
}

void KeyArea::SetKeys(int n) {
    size_t walked = 0;
    for (; walked < keys.size() && n > 0; ++walked) {
        KeyVisual* key = keys[walked].Get();
        // A key that is already lit is passed over without lowering n, so n counts newly lit keys.
        if (key && !key->isKeyEnable) {
            key->Enable();
            --n;
        }
    }
    if (walked < keys.size()) return;
    const int missing = n - static_cast<int>(keys.size());
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    for (int i = 0; i < missing; ++i) {
        eng::GameObject* go = eng::InstantiatePrefab(engine, keyPrefab, gameObject);
        KeyVisual* key = go ? go->GetComponent<KeyVisual>() : nullptr;
        if (!key) break;
        keys.push_back(key);
        key->Enable();
    }
    // The row is centred on the area, whatever number of keys it ends with.
    const float half = (static_cast<float>(keys.size()) - 1) * keySpacing / 2;
    // Three keys at a spacing of 150 give a half of 150, which puts them at -150, 0 and 150.
    for (size_t i = 0; i < keys.size(); ++i)
        if (KeyVisual* key = keys[i].Get())
            if (auto* rect = key->gameObject->GetComponent<eng::RectTransform>())
                rect->anchoredPosition = {static_cast<float>(i) * keySpacing - half, 0};
}

bool KeyArea::HasEnabledKey() const {
    for (auto& h : keys)
        if (KeyVisual* key = h.Get(); key && key->isKeyEnable) return true;
    return false;
}

bool KeyArea::UseFirstKey() {
    for (auto& h : keys)
        if (KeyVisual* key = h.Get(); key && key->isKeyEnable) {
            key->Disable();
            return true;
        }
    return false;
}

void ChestArea::FillGrid(int n, ChestRoomView* view) {
    eng::Engine& engine = gameObject->GetWorld().GetEngine();
    eng::GameObject* grid = chestGrid.Get() ? chestGrid.Get() : gameObject;
    // Only the chests still lacking are created. Nine chests in three columns make three rows;
    // with cells of 260, chest 0 lands at (-260, 260) and chest 5 (column 2, row 1) at (260, 0).
    while (static_cast<int>(chests.size()) < n) {
        eng::GameObject* go = eng::InstantiatePrefab(engine, chest, grid);
        Chest* c = go ? go->GetComponent<Chest>() : nullptr;
        // Without this exit a template that fails to load would keep the loop running forever, as
        // the list would not grow.
        if (!c) break;
        const int i = static_cast<int>(chests.size());
        const int cols = columns > 0 ? columns : 1;
        const int rows = (n + cols - 1) / cols;
        if (auto* rect = go->GetComponent<eng::RectTransform>())
            rect->anchoredPosition = {(static_cast<float>(i % cols) - (cols - 1) / 2.0f) * cellSize.x,
                                      ((rows - 1) / 2.0f - static_cast<float>(i / cols)) * cellSize.y};
        chests.push_back(c);
    }
    // Reused chests are set up again as well, each with a delay 0.1 longer than the one before: 0
    // for the first, 0.8 for the ninth.
    for (size_t i = 0; i < chests.size() && static_cast<int>(i) < n; ++i)
        if (Chest* c = chests[i].Get()) c->Setup(0.1f * static_cast<float>(i), view);
}

bool ChestArea::HasClosedChest() const {
    for (auto& h : chests)
        if (Chest* c = h.Get(); c && !c->isOpen) return true;
    return false;
}

void ChestArea::StopAllIdleLoops() {
    for (auto& h : chests)
        if (Chest* c = h.Get())
            if (ChestVisual* v = c->chestVisual.Get()) v->StopLoop();
}

void ChestRoomView::OnOpen() {
    lastChestHasOpened = false;
    if (ChestArea* area = chestArea.Get()) area->FillGrid(chestsMax, this);
    ChestRoomAdapter* room = ChestRoomAdapter::Instance();
    // This has to come before the picture below, which is read from BestReward.
    if (room && !room->BestReward()) room->SetNextBestReward(room->defaultBestReward);
    if (BestRewardArea* best = bestRewardArea.Get(); best && room && room->BestReward())
        if (eng::Image* i = best->image.Get()) {
            i->sprite = room->BestReward()->Sprite;
            i->color = kWhite;
        }
    if (KeyArea* keys = keyArea.Get()) keys->SetKeys(keysMax);
}

bool ChestRoomView::HasEnabledKey() const {
    KeyArea* keys = keyArea.Get();
    return keys && keys->HasEnabledKey();
}

// Expects an enabled key, which the caller can check with HasEnabledKey. The key is spent before
// the chest opens, so OnChestOpened sees the row without it.
void ChestRoomView::UseAKey(Chest& chest) {
    if (KeyArea* keys = keyArea.Get()) keys->UseFirstKey();
    chest.OpenChest();
}

void ChestRoomView::OpenChest(Chest& chest) {
    currentChest = &chest;
    // Read before PlayCollect calls CollectReward, which may change what NextReward answers. The
    // content is none when the list has run out.
    if (ChestRoomAdapter* room = ChestRoomAdapter::Instance()) chest.content = room->NextReward();
    PlayCollect();
}

void ChestRoomView::PlayCollect() {
    MediumImpact();
    if (ChestRoomAdapter* room = ChestRoomAdapter::Instance()) room->CollectReward();
    if (!ChestOpenSound.empty())
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(ChestOpenSound);
}

// Relies on the chest being marked open already, or the last one would still count as closed. With
// closed chests left, it does nothing while a key remains and shows the buttons otherwise.
void ChestRoomView::OnChestOpened() {
    ChestArea* area = chestArea.Get();
    if (area && area->HasClosedChest()) {
        if (HasEnabledKey()) return;
        if (ChestRoomAdapter* room = ChestRoomAdapter::Instance()) room->ShowButtons();
        return;
    }
    // Keeps a repeated call from scheduling a second closing; OnOpen clears the flag.
    if (lastChestHasOpened) return;
    lastChestHasOpened = true;
    // A handle rather than a plain pointer, because the view may be destroyed during the wait.
    auto self = eng::Handle<ChestRoomView>(this);
    eng::Tweens::DelayedCall(1, [self] {
        ChestRoomView* view = self.Get();
        if (!view) return;
        if (ChestArea* a = view->chestArea.Get()) a->StopAllIdleLoops();
        if (ChestRoomAdapter* room = ChestRoomAdapter::Instance()) room->Hide();
    });
}
