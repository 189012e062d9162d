/*
 * Turns a JSON list into steps and feeds them to the engine's input queue in list order. Load
 * hands the file's JSON to Parse, Attach rewinds to the first step and listens to the trace, and
 * Tick performs whatever has come due. The listener and Tick share `next` and `dueAt`: an "at"
 * step gets its due time in Tick, an "after" step gets it from the listener. Attach must come
 * before Tick, which reads the clock through the engine pointer set there.
 */
#include "app/somersault/ScriptPlayer.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace somersault {

std::string ScriptPlayer::Load(const std::string& file) {
    std::ifstream in(file);
    if (!in) return file + ": cannot read the script";
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded()) return file + ": malformed JSON";
    return Parse(j, file);
}

std::string ScriptPlayer::Parse(const nlohmann::json& j, const std::string& file) {
    steps.clear();
    if (!j.is_array()) return file + ": expected a list of steps";
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& s = j[i];
        std::string where = file + ": step " + std::to_string(i + 1) + ": ";
        if (!s.is_object()) return where + "expected an object";
        // Key is only a placeholder kind: the `kinds` count below refuses a step that names no
        // action.
        ScriptStep step{ScriptStep::Kind::Key, {}, {}, 0, {0, 0}, {}, {}};
        int kinds = 0;
        for (auto it = s.begin(); it != s.end(); ++it) {
            const std::string& k = it.key();
            const auto& v = it.value();
            if (k == "at") {
                if (!v.is_number() || v.get<double>() < 0) return where + "\"at\" must be a number of seconds";
                step.at = v.get<double>();
            } else if (k == "after") {
                if (!v.is_string() || v.get<std::string>().empty()) return where + "\"after\" must name a trace event";
                step.after = v.get<std::string>();
            } else if (k == "delay") {
                if (!v.is_number() || v.get<double>() < 0) return where + "\"delay\" must be a number of seconds";
                step.delay = v.get<double>();
            } else if (k == "press" || k == "release") {
                // A coordinate past the float range would turn the pointer's position infinite.
                auto coordinate = [](const nlohmann::json& c) { return c.is_number() && std::fabs(c.get<double>()) <= 1e9; };
                if (!v.is_array() || v.size() != 2 || !coordinate(v[0]) || !coordinate(v[1]))
                    return where + "\"" + k + "\" must be a screen position [x, y]";
                step.kind = k == "press" ? ScriptStep::Kind::Press : ScriptStep::Kind::Release;
                step.position = {v[0].get<float>(), v[1].get<float>()};
                ++kinds;
            } else if (k == "key") {
                if (!v.is_string() || v.get<std::string>().empty()) return where + "\"key\" must name a key";
                step.kind = ScriptStep::Kind::Key;
                step.key = v.get<std::string>();
                ++kinds;
            } else if (k == "click") {
                if (!v.is_string() || v.get<std::string>().empty()) return where + "\"click\" must be an object path";
                step.kind = ScriptStep::Kind::Click;
                step.path = v.get<std::string>();
                ++kinds;
            } else {
                return where + "unknown key '" + k + "'";
            }
        }
        if (kinds != 1) return where + "needs exactly one of press, release, key, click";
        // The two sides are equal when a step has both keys or neither. With only "at" the test is
        // true == false, so the step passes.
        if (step.at.has_value() == !step.after.empty()) return where + "needs either \"at\" or \"after\"";
        // Looks for the key itself, since an explicit delay of 0 equals the default.
        if (step.at && s.contains("delay")) return where + "\"delay\" goes with \"after\"";
        steps.push_back(step);
    }
    return {};
}

void ScriptPlayer::Attach(eng::Engine& e) {
    engine = &e;
    next = 0;
    dueAt.reset();
    listenToken = e.trace.listeners.Subscribe([this](std::string_view event, const nlohmann::ordered_json&) {
        // Once dueAt is set, later events of the same name are ignored: the first one, at 4.0 with
        // a delay of 1.0, fixes the step at 5.0.
        if (Finished() || dueAt || steps[next].after.empty()) return;
        if (event == steps[next].after) dueAt = engine->time.unscaledTime + steps[next].delay;
    });
}

void ScriptPlayer::Tick() {
    // Several steps may be due in one frame; each acts in order.
    while (!Finished()) {
        const ScriptStep& s = steps[next];
        if (s.at) dueAt = *s.at;
        // The slack absorbs rounding in the clock: a step at 1.0 runs when the clock reads
        // 0.9999999999, not a frame later.
        if (!dueAt || engine->time.unscaledTime + 1e-9 < *dueAt) return;
        // Advancing and clearing dueAt before Perform lets an event raised inside it, such as
        // script_miss, start the next step's wait; clearing afterwards would wipe that time.
        ++next;
        dueAt.reset();
        Perform(s);
    }
}

void ScriptPlayer::Perform(const ScriptStep& s) {
    eng::Input& in = engine->input;
    switch (s.kind) {
        case ScriptStep::Kind::Press: in.QueuePointerDown(s.position); break;
        case ScriptStep::Kind::Release: in.QueuePointerUp(s.position); break;
        case ScriptStep::Kind::Key: in.QueueKey(s.key); break;
        case ScriptStep::Kind::Click: {
            eng::GameObject* go = engine->world.Find(s.path);
            std::optional<eng::Vec2> at;
            if (go && clickPoint) at = clickPoint(go);
            // Empty when the path finds nothing, clickPoint is unset, or clickPoint refuses the
            // object. The miss is traced and the script carries on with its next step.
            if (!at) {
                engine->trace.Emit("script_miss", {{"path", s.path}, {"reason", !go ? "missing or hidden" : "not clickable"}});
                return;
            }
            in.QueuePointerMove(*at);
            in.QueuePointerDown(*at);
            in.QueuePointerUp(*at);
            break;
        }
    }
}

}  // namespace somersault
