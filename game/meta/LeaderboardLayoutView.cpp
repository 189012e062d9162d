/*
 * Plays the leaderboard after a score, from building its rows to saving the climbed rank. Show
 * starts ShowAsync, which reads the saved rank, works out the new one, creates the rows and runs
 * LaunchAnimation, then hides the board and calls back. The player's row stays in place while the
 * others move down past it; the lowest one is reused at the top as a new rival. `m_Slots` holds
 * those other rows only, ordered from best rank to worst, and the recycling depends on that order.
 */
#include "game/meta/LeaderboardLayoutView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "game/publisher/AnalyticsStorageHelper.h"
#include "game/publisher/Halyard.h"

namespace {
// Stands in when no asset is set; it has static lifetime because Data() returns a reference to it.
const LeaderboardData kNoData{};
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

const LeaderboardData& LeaderboardLayoutView::Data() const { return m_LeaderboardData ? *m_LeaderboardData.Get() : kNoData; }

void LeaderboardLayoutView::Start() {
    // Show may be what activates the object for the first time, with Start running afterwards;
    // without the flag, Start would hide the board just opened.
    if (!showing) gameObject->SetActive(false);
}

// Maps the score linearly onto a rank between the start rank and 1, then limits the step. With
// start 1000 and maximum 100000, a score of 50000 aims at 500.5, rounded to 500; from rank 1000
// that is a gap of 500, cut to 100 by the default maxRankStep. The upper limit beats minRankStep,
// so rank 1 earns 0 and no climb passes rank 1.
int LeaderboardLayoutView::GetRankEarned(int _NewScore) const {
    const LeaderboardRankData& r = Data().leaderboardRankData;
    const double t = r.maxScore > 0 ? std::clamp(static_cast<double>(_NewScore) / r.maxScore, 0.0, 1.0) : 1.0;
    const int target = RoundHalfEven(r.playerStartRank + (1 - r.playerStartRank) * t);
    const int gap = std::abs(m_PlayerRank - target);
    const int upper = std::min(m_PlayerRank - 1, r.maxRankStep);
    return std::min(std::max(gap, r.minRankStep), upper);
}

void LeaderboardLayoutView::Show(int _PreviousScore, int _NewScore, const std::string& _PlayerName, const std::string& _PlayerFlag,
                                 std::function<void()> OnComplete) {
    // Set before activation, since Start tests it.
    showing = true;
    gameObject->SetActive(true);
    StartRoutine(ShowAsync(_PreviousScore, _NewScore, _PlayerName, _PlayerFlag, std::move(OnComplete)));
}

void LeaderboardLayoutView::Track(const char* name) {
    nlohmann::ordered_json props = {{"level_number", std::to_string(AnalyticsStorageHelper::Instance().GetCurrentLevel())},
                                    {"game_count", std::to_string(AnalyticsStorageHelper::Instance().GetGameCount())},
                                    {"previous_rank", previousRank},
                                    {"new_rank", newRank}};
    Halyard::TrackCustomEvent(name, props, "custom");
}

// Takes its strings and callback by value, because the routine outlives the caller's arguments
// once it suspends.
eng::Routine LeaderboardLayoutView::ShowAsync(int previousScore, int newScore, std::string name, std::string flag,
                                              std::function<void()> done) {
    const LeaderboardData& data = Data();
    m_PlayerRank = previousRank = std::max(1, Engine().prefs.GetInt(kRankKey, data.leaderboardRankData.playerStartRank));
    newRank = m_PlayerRank - GetRankEarned(newScore);
    Track("show_leaderboard");
    Engine().trace.Emit("leaderboard", {{"state", "shown"}, {"rank", m_PlayerRank}, {"target", newRank}});
    CreateSlots(previousScore, name, flag);
    // At rank 1 there is nothing to climb, so the board just stays up for a moment.
    if (m_PlayerRank > 1) {
        co_await LaunchAnimation(previousScore, newScore);
    } else {
        co_await eng::WaitForSecondsRealtime(1.5);
    }
    Hide();
    // Nothing suspends between Hide and this call, so the callback runs although the object is
    // already inactive.
    if (done) done();
}

float LeaderboardLayoutView::RowStep(LeaderboardPlayerSlot* slot) const { return (slot ? slot->Height() : 0) + Data().margin; }

// Draws a new name and flag on each call, which is what turns a recycled row into another rival.
// The bounds 1 and -1 ask for names of at least two bytes with no upper limit.
void LeaderboardLayoutView::SetOther(LeaderboardPlayerSlot& slot, int rank, const eng::Vec2& pos) {
    const LeaderboardData& data = Data();
    slot.Initialize(pos, rank, RandomizePseudo::GetRandomPseudo(m_PseudoPool.Get(), 1, -1), RandomizeFlag::GetRandomFlagSprite(m_FlagPool.Get()),
                    data.leaderboardRankData.GetBackgroundColorsByRank(rank, false), data.GetMedalByRank(rank), false, 0);
}

void LeaderboardLayoutView::CreateSlots(int previousScore, const std::string& name, const std::string& flag) {
    const LeaderboardData& data = Data();
    eng::RectTransform* parent = m_SlotParent.Get();
    if (!parent) return;
    // Every showing lays its rows out from the top of the list again.
    slotParentHeight = 0;
    // With 7 rows and player index 3, rank 1000 shows ranks 997 to 1003 with the player in the
    // fourth row; rank 2 has too few ranks above it, so the list starts at the player and runs
    // from 2 to 8.
    const bool playerHeads = m_PlayerRank < data.playerSlotIndex;
    for (int i = 0; i < data.slotCount; ++i) {
        const int rank = playerHeads ? m_PlayerRank + i : m_PlayerRank - data.playerSlotIndex + i;
        eng::GameObject* go = eng::InstantiatePrefab(Engine(), m_SlotPrefab, parent->gameObject);
        LeaderboardPlayerSlot* slot = go ? go->GetComponent<LeaderboardPlayerSlot>() : nullptr;
        if (!slot) return;
        const eng::Vec2 pos{0, -slotParentHeight};
        slotParentHeight += slot->Height() + data.margin;
        // Holds for one row as long as playerSlotIndex lies within the slot count; that row stays
        // out of `m_Slots` so that the scrolling leaves it alone.
        if (rank == m_PlayerRank) {
            slot->Initialize(pos, rank, name, flag, data.leaderboardRankData.GetBackgroundColorsByRank(rank, true), data.GetMedalByRank(rank),
                             true, previousScore);
            m_PlayerSlot = slot;
        } else {
            SetOther(*slot, rank, pos);
            m_Slots.push_back(slot);
        }
    }
    parent->sizeDelta.y = slotParentHeight;
    LeaderboardPlayerSlot* first = m_Slots.empty() ? m_PlayerSlot.Get() : m_Slots.front().Get();
    parent->anchoredPosition.y = -RowStep(first) * (playerHeads ? 2.0f : 1.0f);
    // Drawn last, over the rows that scroll past it.
    if (LeaderboardPlayerSlot* player = m_PlayerSlot.Get()) player->gameObject->transform.SetAsLastSibling();
}

eng::Routine LeaderboardLayoutView::LaunchAnimation(int previousScore, int newScore) {
    const LeaderboardAnimationData& anim = m_LeaderboardAnimationData;
    // The rank has not changed since ShowAsync computed `newRank`, so this gives the same step and
    // target.
    const int step = GetRankEarned(newScore);
    const int target = m_PlayerRank - step;
    LeaderboardPlayerSlot* player = m_PlayerSlot.Get();
    if (player) co_await player->Scale(anim.playerUpScaleFactor, anim.playerUpScaleDuration);
    co_await ProcessSlotsAndScoreIncrease(previousScore, newScore, step, anim.duration);
    co_await eng::WaitForSecondsRealtime(0.3);
    // Opens the gap for the player's row, after which the lowest row is free to be recycled to the
    // top.
    MoveLastSlots(target);
    co_await eng::NextFrame{};
    SwitchLastSlotIndex();
    // Fetched again from the handle, as the row may have been destroyed while the routine was
    // suspended.
    if ((player = m_PlayerSlot.Get())) co_await player->Scale(1, anim.playerDownScaleDuration);
    co_await eng::WaitForSecondsRealtime(0.3);
    RefreshPlayerRank(target);
    co_await eng::WaitForSecondsRealtime(anim.WaitingTimeInMilliSeconds() / 1000.0);
}

eng::Routine LeaderboardLayoutView::MoveRowsDown(float seconds) {
    // Positions are matched to rows by index, so `m_Slots` must not be reordered until this
    // finishes. A missing row still gets an entry to keep the indices aligned.
    std::vector<eng::Vec2> from, to;
    for (auto& h : m_Slots) {
        LeaderboardPlayerSlot* s = h.Get();
        from.push_back(s ? s->AnchoredPosition() : eng::Vec2{0, 0});
        to.push_back(from.back() - eng::Vec2{0, RowStep(s)});
    }
    float elapsed = 0;
    while (elapsed < seconds) {
        const float f = std::clamp(elapsed / seconds, 0.0f, 1.0f);
        for (size_t i = 0; i < m_Slots.size(); ++i)
            if (LeaderboardPlayerSlot* s = m_Slots[i].Get()) s->AnchoredPosition(from[i] + (to[i] - from[i]) * f);
        co_await eng::NextFrame{};
        elapsed += static_cast<float>(Engine().time.deltaTime);
    }
    // Places the rows exactly on their targets, as the last frame seldom lands there; with zero
    // seconds this is the whole move.
    for (size_t i = 0; i < m_Slots.size(); ++i)
        if (LeaderboardPlayerSlot* s = m_Slots[i].Get()) s->AnchoredPosition(to[i]);
}

eng::Routine LeaderboardLayoutView::ProcessSlotsAndScoreIncrease(int current, int final, int step, float duration) {
    double elapsed = 0, planned = 0;
    for (int i = 0; i < step; ++i) {
        if (LeaderboardPlayerSlot* player = m_PlayerSlot.Get()) {
            // Eases out, so the score rises fastest at first: halfway through the steps, 0 to 1000
            // already shows 750. The factor stays below 1 inside the loop, hence the final update
            // after it.
            const float f = OutQuad(std::clamp(static_cast<float>(i) / static_cast<float>(step), 0.0f, 1.0f));
            player->UpdateScore(RoundHalfEven(current + static_cast<double>(f) * (final - current)));
        }
        // Gives each step a share of the time left, growing towards the end. For 2 steps in 4
        // seconds the first takes 4 / 2^1.3, about 1.62 s, and the last divides by 1 and gets all
        // the rest.
        const double d = (duration - elapsed) / std::pow(static_cast<double>(step - i), 1.3);
        planned += d;
        // Frames make steps overrun their share. Once the time spent exceeds the plan, rows jump
        // without animation until the plan catches up.
        if (elapsed <= planned) {
            const double started = Engine().time.unscaledTime;
            co_await MoveRowsDown(static_cast<float>(d));
            elapsed += Engine().time.unscaledTime - started;
        } else {
            for (auto& h : m_Slots)
                if (LeaderboardPlayerSlot* s = h.Get()) s->MoveSlotDown(Data().margin);
        }
        SwitchLastSlotIndex();
    }
    if (LeaderboardPlayerSlot* player = m_PlayerSlot.Get()) player->UpdateScore(final);
}

// Makes room at the player's new rank. After a climb from 1000 to 900 in the default layout the
// other rows hold 897 to 902; those from 900 on move down a row and become 901 to 903.
void LeaderboardLayoutView::MoveLastSlots(int targetRank) {
    const LeaderboardData& data = Data();
    for (auto& h : m_Slots) {
        LeaderboardPlayerSlot* s = h.Get();
        if (!s || s->Rank() < targetRank) continue;
        s->MoveSlotDown(data.margin);
        s->Refresh(s->Rank() + 1, data.leaderboardRankData.GetBackgroundColorsByRank(s->Rank() + 1, false), data.GetMedalByRank(s->Rank() + 1));
    }
}

void LeaderboardLayoutView::SwitchLastSlotIndex() {
    if (m_Slots.empty() || !gameObject->ActiveInHierarchy()) return;
    LeaderboardPlayerSlot* first = m_Slots.front().Get();
    LeaderboardPlayerSlot* last = m_Slots.back().Get();
    if (!first || !last) return;
    const int r = first->Rank();
    // No rank lies above 1, so the top row stays first and nothing is recycled.
    if (r - 1 <= 0) return;
    SetOther(*last, r - 1, first->AnchoredPosition() + eng::Vec2{0, RowStep(first)});
    eng::Handle<LeaderboardPlayerSlot> moved = m_Slots.back();
    // The handle was copied beforehand; moving it to the front keeps the list in rank order.
    m_Slots.pop_back();
    m_Slots.insert(m_Slots.begin(), moved);
}

void LeaderboardLayoutView::RefreshPlayerRank(int rank) {
    const LeaderboardData& data = Data();
    if (LeaderboardPlayerSlot* player = m_PlayerSlot.Get()) {
        player->Refresh(rank, data.leaderboardRankData.GetBackgroundColorsByRank(rank, true), data.GetMedalByRank(rank));
        player->OnValidation();
    }
    // Changed only after the climb, because GetRankEarned measures from it. The saved rank follows
    // here too, so quitting during the animation keeps the old one.
    m_PlayerRank = rank;
    Engine().prefs.SetInt(kRankKey, rank);
    Engine().trace.Emit("leaderboard", {{"state", "climbed"}, {"rank", rank}, {"previous", previousRank}});
}

void LeaderboardLayoutView::Hide() {
    if (IsDestroyRequested()) return;
    // Must come before Dispose, which resets both reported ranks to -1.
    Track("hide_leaderboard");
    Engine().trace.Emit("leaderboard", {{"state", "hidden"}, {"rank", m_PlayerRank}});
    showing = false;
    gameObject->SetActive(false);
    Dispose();
}

void LeaderboardLayoutView::Dispose() {
    const LeaderboardData& data = Data();
    if (eng::RectTransform* parent = m_SlotParent.Get()) {
        // The list offset depends on a row's height, so it is set before the rows are destroyed.
        // With no row left, only the margin counts.
        LeaderboardPlayerSlot* first = m_Slots.empty() ? nullptr : m_Slots.front().Get();
        parent->anchoredPosition.y = -RowStep(first) * (m_PlayerRank >= data.playerSlotIndex ? 1.0f : 0.0f);
    }
    for (auto& h : m_Slots)
        if (LeaderboardPlayerSlot* s = h.Get()) gameObject->GetWorld().Destroy(s->gameObject);
    m_Slots.clear();
    previousRank = newRank = -1;
    if (LeaderboardPlayerSlot* p = m_PlayerSlot.Get()) gameObject->GetWorld().Destroy(p->gameObject);
    // Cleared along with the list, so the next showing starts without rows from this one.
    m_PlayerSlot = nullptr;
}
