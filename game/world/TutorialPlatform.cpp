/*
 * Sets the landing flag, then tells the flip controller if one exists.
 */
#include "game/world/TutorialPlatform.h"

#include "game/player/QX_Controller.h"

void TutorialPlatform::OnCollisionEnter(const eng::Collision&) {
    finished = true;
    if (QX_Controller* c = QX_Controller::Instance()) c->FinishTutorial();
}
