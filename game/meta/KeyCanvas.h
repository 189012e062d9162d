// The key counter that pops up in a level when a key is collected: one empty or filled key
// icon per slot, shown for three seconds.
#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

class KeyCanvas : public eng::Component {
    ENG_COMPONENT(KeyCanvas, eng::Component)
public:
    std::vector<eng::Handle<eng::GameObject>> DisabledKeys, EnableKeys;
    eng::Handle<eng::GameObject> Root;

    void OnKeyCollected();

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<KeyCanvas>& t) {
        t.Field("DisabledKeys", &KeyCanvas::DisabledKeys).Field("EnableKeys", &KeyCanvas::EnableKeys).Field("Root", &KeyCanvas::Root);
    }

private:
    int token = -1;
    eng::Tween hideCall;
};
