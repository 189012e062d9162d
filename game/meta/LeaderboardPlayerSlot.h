// One row of the leaderboard: rank (with a medal for the top ranks), flag, name, and for the
// player's own row the score and an outline. Rows move and scale frame by frame while the
// player's row climbs.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/LeaderboardData.h"

class LeaderboardPlayerSlot : public eng::Component {
    ENG_COMPONENT(LeaderboardPlayerSlot, eng::Component)
public:
    // These handles are filled through Reflect. The methods check each one before use, so a row
    // prefab may leave out a widget and the rest of the row still works.
    eng::Handle<eng::Text> m_RankTxt, m_PlayerName, m_Score;
    eng::Handle<eng::Image> m_FlagIcon, m_Background, m_RankBackground, m_Medal;
    eng::Handle<eng::GameObject> m_Outline;
    // Objects switched off by Initialize and on together by OnValidation.
    std::vector<eng::Handle<eng::GameObject>> m_FXValidation;
    // Last rank given to Rank(int), which Initialize and Refresh both go through; set it that way
    // so that the label stays in step.
    int m_Rank = 0;

    eng::RectTransform* RectTransform();
    float Height();
    eng::Vec2 AnchoredPosition();
    void AnchoredPosition(const eng::Vec2& p);
    int Rank() const { return m_Rank; }
    void Rank(int rank);

    // Call this before the other updates, since it is the one method that sets name, flag and the
    // visibility of score and outline.
    void Initialize(const eng::Vec2& _AnchoredPosition, int _Rank, const std::string& _Name, const std::string& _Flag,
                    const LeaderboardBackgroundColors& _BackgroundColors, const std::string& _Medal, bool _ShowScore, int _Score);
    void Refresh(int _Rank, const LeaderboardBackgroundColors& _BackgroundColors, const std::string& _Medal);
    void SetMedal(const std::string& _Medal);
    void UpdateScore(int _Score);
    // Instant step by the row's own height plus margin; MoveAnchoredPosition is the gradual
    // counterpart.
    void MoveSlotDown(float margin);
    // Durations are in seconds. Two moves running on the same row at once would overwrite each
    // other's position every frame.
    eng::Routine MoveAnchoredPosition(eng::Vec2 finalAnchoredPosition, float duration);
    eng::Routine Scale(float finalScale, float duration);
    void OnValidation();

    static void Reflect(eng::TypeBuilder<LeaderboardPlayerSlot>& t) {
        t.Field("m_RankTxt", &LeaderboardPlayerSlot::m_RankTxt)
            .Field("m_PlayerName", &LeaderboardPlayerSlot::m_PlayerName)
            .Field("m_Score", &LeaderboardPlayerSlot::m_Score)
            .Field("m_FlagIcon", &LeaderboardPlayerSlot::m_FlagIcon)
            .Field("m_Background", &LeaderboardPlayerSlot::m_Background)
            .Field("m_RankBackground", &LeaderboardPlayerSlot::m_RankBackground)
            .Field("m_Medal", &LeaderboardPlayerSlot::m_Medal)
            .Field("m_Outline", &LeaderboardPlayerSlot::m_Outline)
            .Field("m_FXValidation", &LeaderboardPlayerSlot::m_FXValidation);
    }

private:
    // Cache for RectTransform(), left out of Reflect because it is found at run time.
    eng::Handle<eng::RectTransform> m_RectTransform;
};
