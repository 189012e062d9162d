/*
 * Keeps the single chest room and deals out its rewards. Show builds a fresh reward list, makes
 * the room visible and opens the view; rewards then leave from the front of the list, NextReward
 * peeking and CollectReward paying and removing. The order in which chests are opened, not their
 * place on screen, therefore decides what each one gives. Hide closes the room and hands control
 * back through the callback given to Show.
 */
#include "game/meta/ChestRoomAdapter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/meta/MetaRandom.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "game/audio/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameStatics.h"
#include "game/meta/BinaryPrefs.h"
#include "game/meta/ChestRoomView.h"
#include "game/player/GameCore.h"
#include "game/publisher/Halyard.h"
#include "game/scoring/Coin.h"
#include "game/scoring/CoinValueGenerator.h"

namespace {
struct AdapterSlot {
    eng::Handle<ChestRoomAdapter> instance;
};
// A handle whose object is gone or was not assigned is skipped, so optional parts of the room may
// be left out.
void SetActive(const eng::Handle<eng::GameObject>& h, bool on) {
    if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
void PlayClip(const std::string& clip) {
    if (clip.empty()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(clip, AudioManager::SoundType::sound, 1, false, 1);
}
}  // namespace

ChestRoomAdapter* ChestRoomAdapter::Instance() { return GameStatics::Get<AdapterSlot>().instance.Get(); }

// The first room takes the slot and survives scene loads; a later copy destroys itself before
// adding listeners. The room ends inactive and waits for Show.
void ChestRoomAdapter::Awake() {
    AdapterSlot& slot = GameStatics::Get<AdapterSlot>();
    if (slot.instance && slot.instance.Get() != this) {
        gameObject->GetWorld().Destroy(gameObject);
        return;
    }
    slot.instance = this;
    gameObject->GetWorld().DontDestroyOnLoad(gameObject);
    auto self = eng::Handle<ChestRoomAdapter>(this);
    if (eng::GameObject* rv = rvButton.Get())
        if (eng::Button* b = rv->GetComponent<eng::Button>()) b->onClick.AddListener([self] {
                if (ChestRoomAdapter* room = self.Get()) room->OnRVClicked();
            });
    if (eng::GameObject* no = noThanksButton.Get())
        if (eng::Button* b = no->GetComponent<eng::Button>()) b->onClick.AddListener([self] {
                if (ChestRoomAdapter* room = self.Get()) room->OnNoThanksClicked();
            });
    if (eng::CanvasGroup* g = canvasGroup.Get()) {
        g->alpha = 0;
        g->interactable = false;
    }
    gameObject->SetActive(false);
}

void ChestRoomAdapter::OnDestroy() {
    AdapterSlot& slot = GameStatics::Get<AdapterSlot>();
    // A destroyed duplicate must not clear the slot that the surviving room holds.
    if (slot.instance.Get() == this) slot.instance = nullptr;
}

// A missing key reads as true, so a player with no stored flag gets the first-showing order.
bool ChestRoomAdapter::FirstShowing() const { return game::BinaryPrefs::GetBool(kFirstShowingKey, true); }
void ChestRoomAdapter::FirstShowing(bool value) { game::BinaryPrefs::SetBool(kFirstShowingKey, value); }

void ChestRoomAdapter::SetNextBestReward(std::optional<RewardInfo> nextBest) {
    if (nextBest) {
        _bestReward = std::move(nextBest);
        return;
    }
    // Without a given reward, the default's coin text and actual amount are generated anew. Its
    // Amount is left as it was, so a later call starts from the same number.
    const CoinStruct coins = CoinValueGenerator::GenerateCoinAmount(defaultBestReward.Amount);
    defaultBestReward.AmountString = coins.coinText;
    defaultBestReward.ActualAmount = coins.coinAmount;
    _bestReward = defaultBestReward;
}

void ChestRoomAdapter::InitRewards() {
    _rewardsLeft = defaultRewards;
    RewardInfo best = _bestReward ? *_bestReward : defaultBestReward;
    best.isBestReward = true;
    eng::Random& random = meta::MetaRandom();
    auto shuffle = [&random](std::vector<RewardInfo>& list) {
        // Swaps each slot, from the last down, with a random one at or before it. This relies on
        // Range leaving out its upper bound: with 3 entries, index 3 would lie past the end.
        for (size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
    };
    if (FirstShowing()) {
        shuffle(_rewardsLeft);
        // On the first showing the best reward goes to index 1, so the second chest opened gives
        // it. If there are no default rewards, min gives 0 and it becomes the sole entry.
        _rewardsLeft.insert(_rewardsLeft.begin() + std::min<size_t>(1, _rewardsLeft.size()), best);
        FirstShowing(false);
    } else {
        _rewardsLeft.push_back(best);
        shuffle(_rewardsLeft);
    }
    if (eng::GameObject* pop = CollectAnimation.Get()) {
        // A punch stopped midway would leave the object at an odd size, hence the scale reset
        // after the kill.
        eng::Tweens::KillAll(pop);
        pop->transform.SetLocalScale({1, 1, 1});
    }
    SetActive(CollectEffect, false);
}

// The rewards are dealt before the view opens, so NextReward already answers for this round.
void ChestRoomAdapter::Show(std::function<void()> onClose, std::function<void()> bestCollected) {
    if (GameCore* hud = GameCore::Instance()) hud->HideAllUI();
    _callback = std::move(onClose);
    InitRewards();
    gameObject->SetActive(true);
    if (eng::CanvasGroup* g = canvasGroup.Get()) {
        g->interactable = true;
        eng::Tweens::Field(g, &eng::CanvasGroup::alpha, 1.0f, 0.5f).SetUpdate(true);
    }
    HideButtons();
    if (ChestRoomView* view = chestRoomView.Get()) view->OnOpen();
    _bestRewardCollected = std::move(bestCollected);
    Engine().trace.Emit("chest_room", {{"state", "opened"}, {"chests", _rewardsLeft.size()}});
}

void ChestRoomAdapter::HideButtons() {
    // Without this, the pending delayed call could bring the no-thanks button back after it was
    // hidden.
    _buttonTweens.Kill();
    SetActive(rvButton, false);
    SetActive(noThanksButton, false);
}

// The video button appears at once and the no-thanks button 3 seconds later. An earlier timer is
// killed first so that it cannot cut the new wait short.
void ChestRoomAdapter::ShowButtons() {
    SetActive(rvButton, true);
    SetActive(noThanksButton, false);
    _buttonTweens.Kill();
    auto self = eng::Handle<ChestRoomAdapter>(this);
    _buttonTweens = eng::Tweens::DelayedCall(3, [self] {
        if (ChestRoomAdapter* room = self.Get()) SetActive(room->noThanksButton, true);
    });
    Engine().trace.Emit("chest_room", {{"state", "out_of_keys"}});
}

// The room may be gone when the video ends, hence the handle. An unfinished video changes nothing,
// so the buttons stay as they were.
void ChestRoomAdapter::OnRVClicked() {
    auto self = eng::Handle<ChestRoomAdapter>(this);
    Halyard::ShowRewardedVideo(
        [self](bool completed) {
            ChestRoomAdapter* room = self.Get();
            if (!room || !completed) return;
            room->HideButtons();
            if (ChestRoomView* view = room->chestRoomView.Get())
                if (KeyArea* keys = view->keyArea.Get()) keys->SetKeys(view->keysMax);
            room->Engine().trace.Emit("chest_room", {{"state", "refilled"}});
        },
        "ChestRoom");
}

void ChestRoomAdapter::OnNoThanksClicked() { Hide(); }

// The fade-in is killed before alpha is zeroed, or it would raise it again. The callback comes
// last and is emptied before it runs, so it may open the room again without being undone by the
// steps here.
void ChestRoomAdapter::Hide() {
    if (GameCore* hud = GameCore::Instance()) hud->ShowAllUI();
    if (eng::CanvasGroup* g = canvasGroup.Get()) {
        eng::Tweens::KillAll(g);
        g->alpha = 0;
    }
    HideButtons();
    // Read before deactivating, so hiding a room that was already closed leaves no trace event.
    const bool wasShown = gameObject->ActiveSelf();
    gameObject->SetActive(false);
    if (wasShown) Engine().trace.Emit("chest_room", {{"state", "closed"}, {"chestsLeft", _rewardsLeft.size()}});
    // The continuation runs once per opening, however the room comes to close.
    if (auto callback = std::exchange(_callback, nullptr)) callback();
}

std::optional<RewardInfo> ChestRoomAdapter::NextReward() const {
    if (_rewardsLeft.empty()) return std::nullopt;
    return _rewardsLeft.front();
}

void ChestRoomAdapter::CollectReward() {
    if (_rewardsLeft.empty()) return;
    // A copy, so the values stay valid even if the callback below changes the list.
    const RewardInfo reward = _rewardsLeft.front();
    if (reward.isBestReward) {
        // The best reward adds no coins here; granting it is left to the callback passed to Show.
        if (_bestRewardCollected) _bestRewardCollected();
        if (eng::GameObject* pop = CollectAnimation.Get()) eng::Tweens::PunchScale(pop, {0.3f, 0.3f, 0}, 0.6f).SetUpdate(true);
        SetActive(CollectEffect, true);
    } else {
        Coin::AddCoins(reward.Amount);
        if (DataManager* data = DataManager::instance()) data->SaveData();
    }
    Engine().trace.Emit("chest_reward", {{"amount", reward.Amount}, {"best", reward.isBestReward}});
    // The clip name is captured by value, so the delayed sound does not depend on the room still
    // existing.
    eng::Tweens::DelayedCall(0.1f, [clip = BigGemSound] { PlayClip(clip); });
    // Removed before the view is told, so that NextReward then gives the following reward, or
    // nothing after the last.
    _rewardsLeft.erase(_rewardsLeft.begin());
    if (ChestRoomView* view = chestRoomView.Get()) view->OnChestOpened();
}
