/*
 * Runs the prize board from opening to closing. OpenMysteryPrize stores the prize and callbacks,
 * then starts the Throw routine, which draws two dice, adds their values to the saved progress and
 * ends in one of three ways: the prize is revealed, the reroll and leave buttons appear, or, after
 * a rethrow, the board closes itself. RewardPlayer and Close both hand control back to the opener
 * through OnComplete. One instance is kept in a GameStatics slot, and routine ids are held so that
 * a new throw or fill replaces the running one.
 */
#include "game/meta/MysteryPrizeController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/meta/MetaRandom.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameStatics.h"
#include "game/meta/BinaryPrefs.h"
#include "game/player/GameCore.h"
#include "game/publisher/Halyard.h"

namespace {
// Holds the one live board; a handle, so it does not own the component.
struct BoardSlot {
    eng::Handle<MysteryPrizeController> instance;
};
void SetActive(const eng::Handle<eng::GameObject>& h, bool on) {
    if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
void OnClick(const eng::Handle<eng::GameObject>& h, std::function<void()> fn) {
    if (eng::GameObject* go = h.Get())
        if (eng::Button* b = go->GetComponent<eng::Button>()) b->onClick.AddListener(std::move(fn));
}
}  // namespace

MysteryPrizeController* MysteryPrizeController::Instance() { return GameStatics::Get<BoardSlot>().instance.Get(); }

// The first board to wake claims the slot and is kept across scenes. A later copy destroys its
// object and returns before it hooks any button.
void MysteryPrizeController::Awake() {
    BoardSlot& slot = GameStatics::Get<BoardSlot>();
    if (slot.instance && slot.instance.Get() != this) {
        gameObject->GetWorld().Destroy(gameObject);
        return;
    }
    slot.instance = this;
    gameObject->GetWorld().DontDestroyOnLoad(gameObject);
    // The listeners hold a handle and check it at each click instead of capturing a raw this.
    auto self = eng::Handle<MysteryPrizeController>(this);
    OnClick(RVButton, [self] {
        if (auto* m = self.Get()) m->ReRoll();
    });
    OnClick(LeaveButton, [self] {
        if (auto* m = self.Get()) m->Close();
    });
    OnClick(CollectButton, [self] {
        if (auto* m = self.Get()) m->RewardPlayer();
    });
}

void MysteryPrizeController::OnDestroy() {
    BoardSlot& slot = GameStatics::Get<BoardSlot>();
    // A duplicate destroyed by Awake also comes through here; the check keeps it from clearing the
    // slot of the real board.
    if (slot.instance.Get() == this) slot.instance = nullptr;
}

void MysteryPrizeController::Start() {
    // The board can be opened before its Start has run; without this check Start would close that
    // visit at once.
    if (!opened) Close();
}

// -1 means not loaded yet. The stored value is read once and clamped, then the cached one is used.
int MysteryPrizeController::CurrentProgression() {
    if (_currentProgression < 0) _currentProgression = std::clamp(game::BinaryPrefs::GetInt(kProgressionKey, 0), 0, ProgressionInterval);
    return _currentProgression;
}

// Overshoot is cut off, not carried to the next prize: 12 plus 5 is saved as 15.
void MysteryPrizeController::CurrentProgression(int value) {
    _currentProgression = std::clamp(value, 0, ProgressionInterval);
    game::BinaryPrefs::SetInt(kProgressionKey, _currentProgression);
}

// Counts from 1 when nothing is saved, and is read from the store at each call.
int MysteryPrizeController::MysteryPrizelevel() { return game::BinaryPrefs::GetInt(kLevelKey, 1); }
void MysteryPrizeController::MysteryPrizelevel(int value) { game::BinaryPrefs::SetInt(kLevelKey, value); }

bool MysteryPrizeController::Shown() const {
    eng::GameObject* board = MysteryParent.Get();
    return board && board->ActiveInHierarchy();
}

std::string MysteryPrizeController::ProgressLabel(int value) const {
    return std::to_string(value) + "/" + std::to_string(ProgressionInterval);
}

void MysteryPrizeController::Show() { SetActive(MysteryParent, true); }

// Restores the bar from the saved progress before the first throw, with the prize still hidden.
// The callbacks replace those of any earlier visit.
void MysteryPrizeController::OpenMysteryPrize(const PrizeDefinition& prize, std::function<void()> onComplete,
                                              std::function<void()> onRewarded) {
    opened = true;
    Show();
    OnComplete = std::move(onComplete);
    OnRewarded = std::move(onRewarded);
    CurrentPrize = prize;
    if (GameCore* hud = GameCore::Instance()) hud->HideAllUI();
    const int p = CurrentProgression();
    if (eng::Text* t = ProgressText.Get()) t->text = ProgressLabel(p);
    SetActive(HiddenObject, true);
    // The cast avoids integer division: progress 6 gives 0.4, where 6 / 15 in integers would give
    // 0.
    if (eng::Image* fill = ProgressFill.Get()) fill->SetFillAmount(static_cast<float>(p) / ProgressionInterval);
    if (eng::Image* icon = RewardImage.Get()) icon->sprite = prize.Icon;
    SetActive(RewardObject, false);
    StartThrow(false);
    if (eng::Text* t = RewardTitle.Get()) t->text = prize.Title;
    Trace("opened");
}

// Stopping the previous throw first keeps two routines from both adding to the progress.
void MysteryPrizeController::StartThrow(bool repeated) {
    if (throwRoutine) StopRoutine(throwRoutine);
    throwRoutine = StartRoutine(Throw(repeated));
}

void MysteryPrizeController::Trace(const char* state) {
    gameObject->GetWorld().GetEngine().trace.Emit(
        "mystery_prize", {{"state", state}, {"progress", CurrentProgression()}, {"prize", CurrentPrize ? CurrentPrize->Title : ""},
                          {"level", MysteryPrizelevel()}});
}

// With the default DiceThrowTime of 1.5, wait is 0.75 s: the left die rolls at 0 s, the right at
// 0.75 s, the left value is added at 1.5 s and the right at 3 s.
eng::Routine MysteryPrizeController::Throw(bool repeated) {
    const double wait = DiceThrowTime / 2.0;
    if (repeated) {
        if (Dice* d = LeftDice.Get()) d->Reset();
        if (Dice* d = RightDice.Get()) d->Reset();
    }
    SetActive(ButtonsParent, false);
    SetActive(CollectButton, false);
    if (DiceRotations.empty()) co_return;
    // Both results are drawn before the first wait, so the outcome is settled while the dice still
    // turn. The draws use the meta stream, which keeps the level's random sequence unchanged.
    eng::Random& random = meta::MetaRandom();
    const DiceRotation left = DiceRotations[static_cast<size_t>(random.Range(0, static_cast<int>(DiceRotations.size())))];
    const DiceRotation right = DiceRotations[static_cast<size_t>(random.Range(0, static_cast<int>(DiceRotations.size())))];
    if (Dice* d = LeftDice.Get()) {
        d->Show(left);
        d->Roll();
    }
    if (Dice* d = RightDice.Get()) d->Show(right);
    co_await eng::WaitForSeconds(wait);
    if (Dice* d = RightDice.Get()) d->Roll();
    co_await eng::WaitForSeconds(wait);
    int p = CurrentProgression();
    AnimateProgress(p, p + left.DiceValue);
    // Saved as soon as the left die counts, so stopping the routine before the right one keeps
    // this part.
    CurrentProgression(p + left.DiceValue);
    co_await eng::WaitForSeconds(wait);
    co_await eng::WaitForSeconds(wait);
    // Read again because the setter may have clamped the first sum.
    p = CurrentProgression();
    AnimateProgress(p, p + right.DiceValue);
    CurrentProgression(p + right.DiceValue);
    Trace(repeated ? "rethrown" : "thrown");
    if (CurrentProgression() >= ProgressionInterval) {
        if (eng::GameObject* fx = RewardedEffect.Get()) {
            // Off and then on, so that an effect still active from an earlier reveal is activated
            // afresh.
            fx->SetActive(false);
            fx->SetActive(true);
        }
        SetActive(CollectButton, true);
        if (eng::Image* icon = RewardImage.Get()) icon->gameObject->SetActive(true);
        SetActive(HiddenObject, false);
        SetActive(RewardObject, true);
        Trace("revealed");
        co_return;
    }
    // After a first throw that falls short, the video offer appears at once and the leave button
    // half a second later.
    if (!repeated) {
        SetActive(ButtonsParent, true);
        SetActive(RVButton, true);
        SetActive(LeaveButton, false);
        StartRoutine(ShowLeaveLater());
        co_return;
    }
    // After a rethrow there is no further offer; this wait lets the last 0.75 s fill finish at the
    // default timing before the board closes.
    co_await eng::WaitForSeconds(wait);
    throwRoutine = 0;  // this routine is ending; Close must not stop it from inside
    Close();
}

eng::Routine MysteryPrizeController::ShowLeaveLater() {
    co_await eng::WaitForSeconds(0.5);
    SetActive(LeaveButton, true);
}

// The animation gets the unclamped sum, so both ends are cut to the bar's length here: 12 to 17
// runs as 12 to 15.
void MysteryPrizeController::AnimateProgress(int start, int end) {
    if (CurrentFillAnim) StopRoutine(CurrentFillAnim);
    CurrentFillAnim = StartRoutine(Fill(std::min(start, ProgressionInterval), std::min(end, ProgressionInterval)));
}

// Purely visual; the saved progress is set by the caller. From 6 to 9, halfway through, the label
// truncates 7.5 to "7/15" while the bar stands at 0.5.
eng::Routine MysteryPrizeController::Fill(int start, int end) {
    const float duration = 0.75f;
    const float n = static_cast<float>(ProgressionInterval);
    if (eng::Text* t = ProgressText.Get()) t->text = std::to_string(start);
    float elapsed = 0;
    while (elapsed < duration - 0.01f) {
        const float f = std::clamp(elapsed / duration, 0.0f, 1.0f);
        if (eng::Text* t = ProgressText.Get()) t->text = ProgressLabel(static_cast<int>(std::trunc(start + (end - start) * f)));
        if (eng::Image* fill = ProgressFill.Get()) fill->SetFillAmount(start / n + f * (end / n - start / n));
        co_await eng::NextFrame{};
        elapsed += static_cast<float>(gameObject->GetWorld().GetEngine().time.deltaTime);
    }
    // The loop ends just before f reaches 1, so the exact end values are set here.
    if (eng::Image* fill = ProgressFill.Get()) fill->SetFillAmount(end / n);
    if (eng::Text* t = ProgressText.Get()) t->text = ProgressLabel(end);
}

void MysteryPrizeController::ReRoll() {
    auto self = eng::Handle<MysteryPrizeController>(this);
    Halyard::ShowRewardedVideo(
        [self](bool completed) {
            // The answer comes through a callback, so the board is looked up again. A video that
            // was not completed changes nothing and leaves the buttons up.
            MysteryPrizeController* m = self.Get();
            if (!m || !completed) return;
            SetActive(m->ButtonsParent, false);
            m->StartThrow(true);
        },
        "Mystery_Box");
}

void MysteryPrizeController::RewardPlayer() {
    Trace("collected");
    if (OnRewarded) OnRewarded();
    // The HUD comes back before the next screen opens: that screen may be part of it.
    if (GameCore* hud = GameCore::Instance()) hud->ShowAllUI();
    // exchange empties OnComplete before calling it, so a later Close cannot run the same
    // continuation again.
    if (auto done = std::exchange(OnComplete, nullptr)) done();
    SetActive(ButtonsParent, false);
    SetActive(RVButton, false);
    SetActive(LeaveButton, true);
    SetActive(MysteryParent, false);
    // The prize is taken: the bar restarts at 0 and the level moves on by one.
    CurrentProgression(0);
    MysteryPrizelevel(MysteryPrizelevel() + 1);
}

void MysteryPrizeController::Close() {
    // Read before the parent is hidden; afterwards it would be false and "closed" would not be
    // traced.
    const bool wasShown = Shown();
    SetActive(MysteryParent, false);
    if (throwRoutine) StopRoutine(throwRoutine);
    // 0 stands for no running throw.
    throwRoutine = 0;
    if (GameCore* hud = GameCore::Instance()) hud->ShowAllUI();
    // The opener's continuation runs once per visit, however the board closes.
    if (auto done = std::exchange(OnComplete, nullptr)) done();
    if (Dice* d = LeftDice.Get()) d->Reset();
    if (Dice* d = RightDice.Get()) d->Reset();
    if (wasShown) Trace("closed");
}
