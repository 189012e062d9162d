// Two small general parts of the editor's panels: Quit hides a panel on a click (the picker's
// close control); Rotate turns its object about its own axes at eulerAngles × speed degrees a
// second of game time.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace Tarvex::Visual {

class Quit : public eng::Component {
    ENG_COMPONENT(Quit, eng::Component)
public:
    eng::Handle<eng::GameObject> toSetUnactive;
    eng::Handle<eng::Button> button;

    void Start() override {
        eng::Handle<Quit> self(this);
        if (eng::Button* b = button.Get()) b->onClick.AddListener([self] {
                if (Quit* q = self.Get()) q->OnClick();
            });
    }
    void OnClick() {
        if (eng::GameObject* go = toSetUnactive.Get()) go->SetActive(false);
    }
    static void Reflect(eng::TypeBuilder<Quit>& t) {
        t.Field("toSetUnactive", &Quit::toSetUnactive).Field("button", &Quit::button).Method("OnClick", &Quit::OnClick);
    }
};

class Rotate : public eng::Component {
    ENG_COMPONENT(Rotate, eng::Component)
public:
    float speed = 1;
    eng::Vec3 eulerAngles{0, 0, 0};

    void Update() override {
        const float dt = static_cast<float>(gameObject->GetWorld().GetEngine().time.deltaTime);
        transform().SetLocalRotation(transform().GetLocalRotation() * eng::EulerToQuat(eulerAngles * speed * dt));
    }
    static void Reflect(eng::TypeBuilder<Rotate>& t) { t.Field("speed", &Rotate::speed).Field("eulerAngles", &Rotate::eulerAngles); }
};

}  // namespace Tarvex::Visual
