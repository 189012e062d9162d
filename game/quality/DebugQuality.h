// DebugQuality: an overlay label with the sampled frame rate and the engine's quality level, and
// two buttons' operations that step the level up and down.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

class DebugQuality : public eng::Component {
    ENG_COMPONENT(DebugQuality, eng::Component)
public:
    eng::Handle<eng::Text> label;

    void Update() override;
    void Inc();
    void Dec();
    // "FPS: 1,234.50 Quality: Medium"
    static std::string Format(float fps, const std::string& levelName);

    static void Reflect(eng::TypeBuilder<DebugQuality>& t) {
        t.Field("label", &DebugQuality::label).Method("Inc", &DebugQuality::Inc).Method("Dec", &DebugQuality::Dec);
    }
};
