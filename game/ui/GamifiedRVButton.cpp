/*
 * Swings an arrow across the multiplier groups and ties the coin reward to the group it points at.
 * Setup stores the amount and callbacks and starts an endless sequence, whose updates go through
 * OnNeedleAt to refresh chosenMultiplier, the highlights and the sum shown. Either button pauses
 * the sequence, which freezes the multiplier; a completed video then reports through OnMultplied,
 * a refusal through OnComplete.
 */
#include "game/ui/GamifiedRVButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/haptics/Haptics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/publisher/Halyard.h"

void GamifiedRVButton::Awake() {
    auto self = eng::Handle<GamifiedRVButton>(this);
    if (eng::Button* b = RVButton.Get()) b->onClick.AddListener([self] {
            if (GamifiedRVButton* g = self.Get()) g->OnRVClick();
        });
    if (eng::Button* b = CollectButton.Get()) b->onClick.AddListener([self] {
            if (GamifiedRVButton* g = self.Get()) g->OnNoThanks();
        });
}

void GamifiedRVButton::WriteNoThanks() {
    if (eng::Text* t = NoThankstext.Get()) t->text = "Get Only " + std::to_string(Reward) + " Coins!";
}

void GamifiedRVButton::SetButtonsInteractable(bool on) {
    if (eng::Button* b = RVButton.Get()) b->interactable = on;
    if (eng::Button* b = CollectButton.Get()) b->interactable = on;
}

void GamifiedRVButton::Setup(int32_t amount, std::function<void()> onComplete, std::function<void(int32_t)> onMultiplied) {
    OnComplete = std::move(onComplete);
    OnMultplied = std::move(onMultiplied);
    Reward = amount;
    for (MultiplierGroup& g : Groups) g.SetUp();
    WriteNoThanks();

    // Without this, a second Setup would leave the old loop moving the same arrow.
    sq.Kill();
    eng::GameObject* arrow = ArrowIcon.Get();
    if (!arrow) return;
    eng::RectTransform* rect = arrow->GetComponent<eng::RectTransform>();
    // Arrows with a RectTransform move by anchored position, others by local position; the setter
    // makes the same choice.
    auto getX = [h = eng::Handle<eng::GameObject>(arrow), r = eng::Handle<eng::RectTransform>(rect)]() -> float {
        if (eng::RectTransform* rt = r.Get()) return rt->anchoredPosition.x;
        return h ? h->transform.GetLocalPosition().x : 0.0f;
    };
    auto setX = [h = eng::Handle<eng::GameObject>(arrow), r = eng::Handle<eng::RectTransform>(rect)](float x) {
        if (eng::RectTransform* rt = r.Get()) rt->anchoredPosition.x = x;
        else if (eng::GameObject* go = h.Get()) {
            eng::Vec3 p = go->transform.GetLocalPosition();
            p.x = x;
            go->transform.SetLocalPosition(p);
        }
    };
    sq = eng::Tweens::NewSequence();
    // Two legs of one second each, so the time within one loop runs from 0 to 2, the range
    // OnNeedleAt expects.
    sq.Append(eng::Tweens::ToFloat(getX, setX, MaxXPos, 1).SetEase(eng::Ease::Linear))
        .Append(eng::Tweens::ToFloat(getX, setX, MinXPos, 1).SetEase(eng::Ease::Linear))
        .SetLoops(-1)
        .SetTarget(this)
        .OnUpdate([self = eng::Handle<GamifiedRVButton>(this)] {
            if (GamifiedRVButton* g = self.Get()) g->OnNeedleAt(g->sq.Elapsed(false));
        });
}

// Each group's Position is its upper bound, excluded, so the groups must be in ascending order.
// With bounds 0.3 and 0.7, a value of 0.3 falls in group 1 and 0.7 gives -1.
int GamifiedRVButton::ChosenGroup(float a) const {
    for (size_t i = 0; i < Groups.size(); ++i) {
        const bool above = i == 0 || a >= Groups[i - 1].Position;
        if (above && a < Groups[i].Position) return static_cast<int>(i);
    }
    return -1;
}

void GamifiedRVButton::OnNeedleAt(float p) {
    // Folds the way back onto the way out: 1.5 seconds becomes 0.5, the same spot as on the first
    // leg.
    const float a = p <= 1 ? p : 2 - p;
    const int chosen = ChosenGroup(a);
    for (size_t i = 0; i < Groups.size(); ++i) {
        if (static_cast<int>(i) == chosen) {
            chosenMultiplier = Groups[i].Value;
            Groups[i].Highlight(true);
        } else {
            Groups[i].Highlight(false);
        }
    }
    eng::Button* rv = RVButton.Get();
    if (chosen >= 1 && (chosen == 2 || hasPulse)) {
        if (hasPulse) {
            hasPulse = false;
            tween.Complete();
            if (rv) eng::Tweens::Scale(rv->gameObject, 1.0f, 0.15f);
        } else if (rv) {
            tween = eng::Tweens::Scale(rv->gameObject, 1.2f, 0.15f).OnComplete([] {
                if (eng::Haptics* h = eng::Haptics::Current()) h->Success();
            });
            hasPulse = true;
        }
    }
    // Widened to 64 bits before multiplying, so a large reward does not overflow.
    if (eng::Text* t = RewardValue.Get()) t->text = std::to_string(static_cast<int64_t>(Reward) * chosenMultiplier);
}

void GamifiedRVButton::OnRVClick() {
    sq.Pause();
    Halyard::ShowRewardedVideo(
        [self = eng::Handle<GamifiedRVButton>(this)](bool completed) {
            GamifiedRVButton* g = self.Get();
            if (!g) return;
            if (completed) {
                g->SetButtonsInteractable(false);
                // Reports only the extra shares: at a multiplier of 3 a reward of 50 shows 150,
                // and the callback receives 2.
                if (g->OnMultplied) g->OnMultplied(g->chosenMultiplier - 1);
            } else {
                // An unfinished video lets the arrow move on from where it stopped, with both
                // buttons still usable.
                g->sq.Play();
            }
        },
        "Gamified_RV");
}

void GamifiedRVButton::OnNoThanks() {
    sq.Pause();
    if (OnComplete) OnComplete();
    SetButtonsInteractable(false);
}

// Rewrites only the refusal text; the multiplied sum follows at the next arrow update, so not
// while the sequence is paused.
void GamifiedRVButton::UpdateBaseValue(int32_t n) {
    Reward = n;
    WriteNoThanks();
}
