// A tiny engine with the UI system and helpers to build canvases and press the pointer, shared
// by the UI tests. The screen is the 1080x1920 reference unless a test changes it.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace uitest {

using namespace eng;

// Notes every pointer hook it receives as "object.Hook" in a shared journal.
class PointerLog : public Component {
    ENG_COMPONENT(PointerLog, Component)
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    void Note(const char* hook) { Journal().push_back(gameObject->name + "." + hook); }
    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData&) override { Note("Click"); }
    void OnPointerEnter(const PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("Exit"); }
    void OnDrag(const PointerEventData&) override { Note("Drag"); }
};

inline EngineConfig TestConfig() {
    EngineConfig c;
    c.loadProject = false;
    return c;
}

class UiWorld : public ::testing::Test {
protected:
    Engine engine{TestConfig()};
    UiSystem& ui = engine.AddSystem<UiSystem>(engine);

    void SetUp() override {
        RegisterUiTypes();
        PointerLog::Journal().clear();
    }

    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = engine.world.CreateObject(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    // A rectangle anchored at its parent's centre, pivot centred.
    GameObject* MakeRect(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
        GameObject* go = engine.world.CreateObject(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return go;
    }
    GameObject* MakeImage(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
        GameObject* go = MakeRect(name, parent, position, size);
        go->AddComponent<Image>();
        return go;
    }
    // The screen point of a canvas-centred offset on the reference screen.
    static Vec2 At(Vec2 offset) { return Vec2(540, 960) + offset; }

    void Frame() { engine.Frame(1.0 / 60.0); }
    void Press(Vec2 p) {
        engine.input.QueuePointerDown(p);
        Frame();
    }
    void Release(Vec2 p) {
        engine.input.QueuePointerUp(p);
        Frame();
    }
    void MoveTo(Vec2 p) {
        engine.input.QueuePointerMove(p);
        Frame();
    }
    void Click(Vec2 p) {
        Press(p);
        Release(p);
    }
    void Type(const std::string& key) {
        engine.input.QueueKey(key);
        Frame();
    }
    static std::vector<std::string>& Journal() { return PointerLog::Journal(); }
};

}  // namespace uitest
