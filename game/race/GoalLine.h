// The finish line of a level (and of each race lane): the confetti that the finish plays, the
// invisible wall that the finishing body may pass while the level runs and that turns solid
// once the body has been set down on the goal, and, in races, the podium that rises where the
// winner finished.
#pragma once
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/core/SingletonMB.h"

class GoalLine : public SingletonMB<GoalLine> {
    ENG_COMPONENT(GoalLine, SingletonMB<GoalLine>)
public:
    eng::Handle<eng::ParticleSystem> confetti;
    eng::Handle<eng::Collider> invisibleWall;
    eng::Handle<eng::GameObject> AIPosition, WinnersPlatform, BowAnimator;

    // Raises the podium at pos: shown there, up by 3.5 units over 2 s after 1 s, then the bow.
    void CompetitorFinished(const eng::Vec3& pos);

    void Start() override;

    static void Reflect(eng::TypeBuilder<GoalLine>& t) {
        t.Field("confetti", &GoalLine::confetti)
            .Field("invisibleWall", &GoalLine::invisibleWall)
            .Field("AIPosition", &GoalLine::AIPosition)
            .Field("WinnersPlatform", &GoalLine::WinnersPlatform)
            .Field("BowAnimator", &GoalLine::BowAnimator);
    }
};
