/*
 * Drives one die through its animator and rotator: Roll starts a random variant, Show sets the
 * drawn face and Reset switches the animator's object off and on.
 */
#include "game/meta/Dice.h"

#include "engine/core/GameObject.h"
#include "game/meta/MetaRandom.h"

void Dice::Roll() {
    eng::Animator* a = Anim.Get();
    if (!a) return;
    a->SetInteger("Choice", meta::MetaRandom().Range(0, 5));
    a->SetTrigger("Roll");
}

void Dice::SetRotation(const eng::Vec3& rot) {
    if (eng::GameObject* r = DiceRotator.Get()) {
        // Starting from no rotation makes the result depend on rot alone, not on earlier throws.
        r->transform.SetLocalRotation(eng::Quat(1, 0, 0, 0));
        r->transform.SetLocalRotation(r->transform.GetLocalRotation() * eng::EulerToQuat(rot));
    }
}

void Dice::Show(const DiceRotation& face) {
    SetRotation(face.Rot);
    // A Face of -1 matches no index, so it switches all the face objects off.
    for (size_t i = 0; i < Faces.size(); ++i)
        if (eng::GameObject* f = Faces[i].Get()) f->SetActive(static_cast<int>(i) == face.Face);
}

void Dice::Reset() {
    eng::Animator* a = Anim.Get();
    if (!a) return;
    a->gameObject->SetActive(false);
    a->gameObject->SetActive(true);
}
