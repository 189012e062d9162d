// The simulated leaderboard screen. Only the player is real: the other rows get a pseudonym and
// a flag drawn anew for every showing. When the player's score has grown the player's row
// swells, the list scrolls down past it one row per rank gained while the score counts up, the
// overtaken rows drop one rank, the row shrinks back and shows its new rank, which is saved.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/LeaderboardData.h"
#include "game/meta/LeaderboardPlayerSlot.h"

class LeaderboardLayoutView : public eng::Component {
    ENG_COMPONENT(LeaderboardLayoutView, eng::Component)
public:
    static constexpr const char* kRankKey = "LeaderboardPlayerRank";

    eng::Handle<eng::RectTransform> m_SlotParent;
    std::string m_SlotPrefab;
    eng::AssetRef<LeaderboardData> m_LeaderboardData;
    LeaderboardAnimationData m_LeaderboardAnimationData;
    eng::AssetRef<PseudoPool> m_PseudoPool;
    eng::AssetRef<FlagPool> m_FlagPool;
    std::vector<eng::Handle<LeaderboardPlayerSlot>> m_Slots;
    eng::Handle<LeaderboardPlayerSlot> m_PlayerSlot;
    int m_PlayerRank = 0;
    int previousRank = -1, newRank = -1;

    void Show(int _PreviousScore, int _NewScore, const std::string& _PlayerName, const std::string& _PlayerFlag,
              std::function<void()> OnComplete);
    void Hide();
    int GetRankEarned(int _NewScore) const;
    int GetNextRank(int _NewScore) const { return m_PlayerRank - GetRankEarned(_NewScore); }
    bool Showing() const { return showing; }

    void Start() override;

    static void Reflect(eng::TypeBuilder<LeaderboardLayoutView>& t) {
        t.Field("m_SlotParent", &LeaderboardLayoutView::m_SlotParent)
            .Field("m_SlotPrefab", &LeaderboardLayoutView::m_SlotPrefab)
            .Field("m_LeaderboardData", &LeaderboardLayoutView::m_LeaderboardData)
            .Field("m_LeaderboardAnimationData", &LeaderboardLayoutView::m_LeaderboardAnimationData)
            .Field("m_PseudoPool", &LeaderboardLayoutView::m_PseudoPool)
            .Field("m_FlagPool", &LeaderboardLayoutView::m_FlagPool);
    }

private:
    eng::Routine ShowAsync(int previousScore, int newScore, std::string name, std::string flag, std::function<void()> done);
    void CreateSlots(int previousScore, const std::string& name, const std::string& flag);
    eng::Routine LaunchAnimation(int previousScore, int newScore);
    eng::Routine ProcessSlotsAndScoreIncrease(int current, int final, int step, float duration);
    eng::Routine MoveRowsDown(float seconds);
    void MoveLastSlots(int targetRank);
    void SwitchLastSlotIndex();
    void RefreshPlayerRank(int rank);
    void Dispose();
    void SetOther(LeaderboardPlayerSlot& slot, int rank, const eng::Vec2& pos);
    void Track(const char* name);
    float RowStep(LeaderboardPlayerSlot* slot) const;
    const LeaderboardData& Data() const;
    eng::Engine& Engine() const { return gameObject->GetWorld().GetEngine(); }

    bool showing = false;
    float slotParentHeight = 0;
};
