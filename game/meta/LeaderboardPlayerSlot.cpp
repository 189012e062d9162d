/*
 * Fills one leaderboard row and animates it. A row is set up in full by Initialize; later changes
 * of rank go through Refresh, which leaves name, flag, score and position alone. Both moving and
 * scaling are routines that interpolate linearly from the state they find at their start and
 * advance once per frame by the engine's delta time. Position reads and writes pass through the
 * AnchoredPosition pair, which relies on the lazily cached RectTransform.
 */
#include "game/meta/LeaderboardPlayerSlot.h"

#include <algorithm>

#include "engine/core/GameObject.h"

// Looked up on first use and kept in a handle. Returns null when the object has no such component,
// so callers check the result.
eng::RectTransform* LeaderboardPlayerSlot::RectTransform() {
    if (!m_RectTransform) m_RectTransform = gameObject->GetComponent<eng::RectTransform>();
    return m_RectTransform.Get();
}

// Unscaled height: it reads sizeDelta, which Scale does not touch, so a swollen row still reports
// its normal height. Gives 0 when the rect is absent or the row is being destroyed.
float LeaderboardPlayerSlot::Height() {
    eng::RectTransform* r = RectTransform();
    return r && !IsDestroyRequested() ? r->sizeDelta.y : 0.0f;
}

eng::Vec2 LeaderboardPlayerSlot::AnchoredPosition() {
    eng::RectTransform* r = RectTransform();
    return r && !IsDestroyRequested() ? r->anchoredPosition : eng::Vec2{0, 0};
}

void LeaderboardPlayerSlot::AnchoredPosition(const eng::Vec2& p) {
    if (eng::RectTransform* r = RectTransform()) r->anchoredPosition = p;
}

// The number is stored even if the label is not assigned, so Rank() stays usable. Rank 42 is shown
// as "#42".
void LeaderboardPlayerSlot::Rank(int rank) {
    m_Rank = rank;
    if (eng::Text* t = m_RankTxt.Get()) t->text = "#" + std::to_string(rank);
}

// _ShowScore marks the player's own row: it turns on the score and the outline and turns off the
// flag, whose place in the row is then empty.
void LeaderboardPlayerSlot::Initialize(const eng::Vec2& _AnchoredPosition, int _Rank, const std::string& _Name, const std::string& _Flag,
                                       const LeaderboardBackgroundColors& _BackgroundColors, const std::string& _Medal, bool _ShowScore,
                                       int _Score) {
    AnchoredPosition(_AnchoredPosition);
    Rank(_Rank);
    if (eng::Image* f = m_FlagIcon.Get()) {
        f->sprite = _Flag;
        f->gameObject->SetActive(!_ShowScore);
    }
    if (eng::Text* n = m_PlayerName.Get()) n->text = _Name;
    if (eng::Image* b = m_Background.Get()) b->color = _BackgroundColors.backgroundColor;
    if (eng::Image* b = m_RankBackground.Get()) b->color = _BackgroundColors.rankBackgroundColor;
    if (eng::Text* s = m_Score.Get()) {
        s->text = std::to_string(_Score);
        s->gameObject->SetActive(_ShowScore);
    }
    if (eng::GameObject* o = m_Outline.Get()) o->SetActive(_ShowScore);
    SetMedal(_Medal);
    for (auto& fx : m_FXValidation)
        if (eng::GameObject* go = fx.Get()) go->SetActive(false);
}

void LeaderboardPlayerSlot::Refresh(int _Rank, const LeaderboardBackgroundColors& _BackgroundColors, const std::string& _Medal) {
    Rank(_Rank);
    if (eng::Image* b = m_Background.Get()) b->color = _BackgroundColors.backgroundColor;
    if (eng::Image* b = m_RankBackground.Get()) b->color = _BackgroundColors.rankBackgroundColor;
    SetMedal(_Medal);
}

// An empty _Medal means the rank has none: the image is hidden and keeps its last sprite.
void LeaderboardPlayerSlot::SetMedal(const std::string& _Medal) {
    eng::Image* medal = m_Medal.Get();
    if (medal) {
        medal->gameObject->SetActive(!_Medal.empty());
        if (!_Medal.empty()) medal->sprite = _Medal;
    }
    // The rank shows in every row that has a medal image to sit beside.
    if (eng::Text* t = m_RankTxt.Get(); t && medal) t->gameObject->SetActive(true);
}

void LeaderboardPlayerSlot::UpdateScore(int _Score) {
    if (eng::Text* s = m_Score.Get()) s->text = std::to_string(_Score);
}

// Down is negative y: with a height of 100 and a margin of 10, a row at y -220 lands at -330.
void LeaderboardPlayerSlot::MoveSlotDown(float margin) { AnchoredPosition(AnchoredPosition() - eng::Vec2{0, Height() + margin}); }

// The target is taken by value because the routine outlives the call that starts it. A move from y
// 0 to -120 over 0.5 s stands at -60 after 0.25 s; a duration of 0 skips the loop and jumps to the
// target.
eng::Routine LeaderboardPlayerSlot::MoveAnchoredPosition(eng::Vec2 finalAnchoredPosition, float duration) {
    const eng::Vec2 start = AnchoredPosition();
    float elapsed = 0;
    while (elapsed < duration) {
        const float f = std::clamp(elapsed / duration, 0.0f, 1.0f);
        AnchoredPosition(start + (finalAnchoredPosition - start) * f);
        co_await eng::NextFrame{};
        elapsed += static_cast<float>(gameObject->GetWorld().GetEngine().time.deltaTime);
    }
    // The last pass of the loop still falls short of the target, so the exact end is written here.
    AnchoredPosition(finalAnchoredPosition);
}

// Starts from the current scale, not from 1, so a row that is already swollen shrinks back without
// a jump.
eng::Routine LeaderboardPlayerSlot::Scale(float finalScale, float duration) {
    const eng::Vec3 start = gameObject->transform.GetLocalScale();
    const eng::Vec3 end{finalScale, finalScale, finalScale};
    float elapsed = 0;
    while (elapsed < duration) {
        const float f = std::clamp(elapsed / duration, 0.0f, 1.0f);
        gameObject->transform.SetLocalScale(start + (end - start) * f);
        co_await eng::NextFrame{};
        elapsed += static_cast<float>(gameObject->GetWorld().GetEngine().time.deltaTime);
    }
    gameObject->transform.SetLocalScale(end);
}

// Switches on the effects that Initialize left off.
void LeaderboardPlayerSlot::OnValidation() {
    for (auto& fx : m_FXValidation)
        if (eng::GameObject* go = fx.Get()) go->SetActive(true);
}
