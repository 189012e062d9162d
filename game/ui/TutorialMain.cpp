/*
 * Runs a tutorial as a stage machine that LateUpdate steps once a frame, with tut_stage deciding
 * both the prompts on screen and whether time runs. LateUpdate first refreshes the shared inputs,
 * bHold and angleX, then acts on the current stage. Stages go from -1 through 3 and then back to
 * 0, so the jump lesson repeats. The finish event moves to a stage the switch does not handle,
 * which leaves time running at normal speed.
 */
#include "game/ui/TutorialMain.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/Localization.h"

namespace {
void Show(eng::Handle<eng::GameObject>& h, bool on) {
    if (eng::GameObject* go = h.Get()) go->SetActive(on);
}
}  // namespace

void TutorialMain::Awake() {
    // The callback holds a handle instead of a raw pointer, and the token is kept so that
    // OnDestroy can remove this exact subscription.
    if (FinishTrigger* t = trigger.Get())
        finishToken = t->OnPlayerFinish.Subscribe([self = eng::Handle<TutorialMain>(this)] {
            if (TutorialMain* m = self.Get()) m->OnFinish();
        });
    if (eng::Text* t = txtPro.Get()) t->text = Localization::GetTranslation(tutorial1StringKey);
}

void TutorialMain::OnDestroy() {
    if (FinishTrigger* t = trigger.Get()) t->OnPlayerFinish.Unsubscribe(finishToken);
}

void TutorialMain::OnFinish() {
    tut_stage = kFinishedStage;
    SetTimeScale(1);
    Show(tutorialHint, false);
}

void TutorialMain::SetText(const std::string& key) {
    if (eng::Text* t = text.Get()) t->text = Localization::GetTranslation(key);
}

void TutorialMain::SetTimeScale(double s) { gameObject->GetWorld().GetEngine().time.timeScale = s; }

void TutorialMain::ReleaseLegsAndPull() {
    QX_Controller* c = QX_Controller::Instance();
    if (!c) return;
    if (LegsManager* l = c->legsManager.Get()) l->DisableConstraint();
    c->Pull();
}

void TutorialMain::LateUpdate() {
    const eng::Input& in = gameObject->GetWorld().GetEngine().input;
    // Button edges are folded into bHold so it lasts between frames; the release edge is also kept
    // apart because stage 1 reacts to the moment of letting go.
    if (in.GetMouseButtonDown(0)) bHold = true;
    if (in.GetMouseButtonUp(0)) bHold = false;
    const bool released = in.GetMouseButtonUp(0);
    if (eng::GameObject* b = body.Get()) {
        // Tilt from upright, 0 to 180 whichever way the body leans: a dot of 1 gives 0, 0 gives 90
        // and -0.5 gives 120. The clamp keeps rounding just past 1 from making acos return NaN.
        eng::Vec3 up = b->transform.GetRotation() * eng::kUp;
        angleX = std::acos(std::clamp(glm::dot(up, eng::kUp), -1.0f, 1.0f)) * eng::kRad2Deg;
    }
    QX_Controller* c = QX_Controller::Instance();
    switch (tut_stage) {
        case -1:
            SetText(tutorial1StringKey);
            if (bHold) tut_stage = 0;
            break;
        case 0:
            if (bHold) {
                Show(tutorialHint, true);
                SetText(tutorial2StringKey);
                Show(contToHold, false);
                ReleaseLegsAndPull();
                SetTimeScale(1);
                // A missing knee reads as 0, which stays below the default kneeAngle of 60, so the
                // crouch stage would not advance.
                float kneeX = knee ? eng::NormalizeAngle360(knee->transform.GetLocalEulerAngles().x) : 0.0f;
                if (kneeX >= kneeAngle) {
                    tut_stage = 1;
                    SetTimeScale(0);
                }
            } else {
                Show(contToHold, true);
                SetTimeScale(0);
            }
            break;
        case 1:
            SetTimeScale(0);
            Show(releaseFinger, true);
            if (released) {
                Show(releaseFinger, false);
                tut_stage = 2;
                if (c && (c->currentState == PawnState::prepare || c->currentState == PawnState::pull)) c->Push();
                SetTimeScale(1);
            }
            break;
        case 2:
            SetTimeScale(1);
            if (angleX >= angleForTrick) {
                SetText(tutorial2StringKey);
                SetTimeScale(0);
                ReleaseLegsAndPull();
                tut_stage = 3;
            }
            break;
        case 3:
            SetText(tutorial3StringKey);
            if (!bHold) {
                Show(contToHold, true);
                SetTimeScale(0);
            } else {
                Show(contToHold, false);
                ReleaseLegsAndPull();
                SetTimeScale(1);
                if (angleX < 20 && leg && leg->bCollide) tut_stage = 0;
            }
            break;
        default: break;
    }
}
