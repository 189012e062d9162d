// One die of the mystery prize board. Its rotator is turned to show the face drawn for a
// throw (the faces and their values are scene data, DiceRotation records); its animator rolls
// it ("Choice" picks one of five roll variants, "Roll" starts it).
#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

struct DiceRotation {
    ENG_RECORD(DiceRotation)
    int DiceValue = 1;      // steps this face adds to the bar
    eng::Vec3 Rot{0};       // degrees that turn the rotator to show the face
    int Face = -1;          // index of the face object the rotator shows (-1: none)

    static void Reflect(eng::TypeBuilder<DiceRotation>& t) {
        t.Field("DiceValue", &DiceRotation::DiceValue).Field("Rot", &DiceRotation::Rot).Field("Face", &DiceRotation::Face);
    }
};

class Dice : public eng::Component {
    ENG_COMPONENT(Dice, eng::Component)
public:
    eng::Handle<eng::GameObject> DiceRotator;
    eng::Handle<eng::Animator> Anim;
    // A flat die shows its face by switching on one of these (the rotator only tilts it).
    std::vector<eng::Handle<eng::GameObject>> Faces;

    void Roll();
    void SetRotation(const eng::Vec3& rot);
    void Show(const DiceRotation& face);
    void Reset();

    static void Reflect(eng::TypeBuilder<Dice>& t) {
        t.Field("DiceRotator", &Dice::DiceRotator).Field("Anim", &Dice::Anim).Field("Faces", &Dice::Faces);
    }
};
