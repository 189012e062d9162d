// Plays a headless input script: a JSON list of steps, each a pointer press or release at a
// screen position, a key press, or a click on a UI object named by its path.
//
//   [{"at": 1.0, "press": [540, 700]},
//    {"at": 1.6, "release": [540, 700]},
//    {"after": "win_window", "delay": 1.0, "click": "Canvas/LevelWin/Collect"},
//    {"at": 9, "key": "escape"}]
//
// A step happens at an unscaled time ("at"), or "delay" seconds after the first trace event
// named "after" that follows the previous step. A click on a missing or hidden object is traced
// as script_miss.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace somersault {

struct ScriptStep {
    enum class Kind { Press, Release, Key, Click } kind;
    std::optional<double> at;
    std::string after;
    double delay = 0;
    eng::Vec2 position{0, 0};
    std::string key;
    std::string path;
};

class ScriptPlayer {
public:
    // Empty string on success, else "FILE: problem".
    std::string Load(const std::string& file);
    std::string Parse(const nlohmann::json& j, const std::string& file);

    // Where a click on an object lands on screen; nullopt when it cannot be clicked (hidden,
    // blocked). Set by the UI layer.
    std::function<std::optional<eng::Vec2>(eng::GameObject*)> clickPoint;

    void Attach(eng::Engine& engine);
    // Called at the start of every frame, before the engine runs it.
    void Tick();
    bool Finished() const { return next >= steps.size(); }
    const std::vector<ScriptStep>& Steps() const { return steps; }

private:
    void Perform(const ScriptStep& s);

    eng::Engine* engine = nullptr;
    std::vector<ScriptStep> steps;
    size_t next = 0;
    std::optional<double> dueAt;  // when the waiting step becomes due, once known
    int listenToken = 0;
};

}  // namespace somersault
