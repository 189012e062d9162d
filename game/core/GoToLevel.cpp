/*
 * Connects a button to a strict number parser and passes the parsed level on to LevelManager.
 */
#include "game/core/GoToLevel.h"

#include <charconv>

#include "game/core/LevelManager.h"

std::optional<int> GoToLevel::ParseLevel(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::nullopt;
    // One past the last non-blank character: " 7 " gives b = 1 and e = 2.
    size_t e = text.find_last_not_of(" \t\r\n") + 1;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    if (*first == '+') ++first;  // from_chars takes '-' but not '+'
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Parsing must reach the end, so "12a" is refused, as is a number too large for int.
    if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
    return value;
}

void GoToLevel::Awake() {
    // The listener holds a handle, so a click after this component is gone finds nothing to call.
    eng::Handle<GoToLevel> self(this);
    if (eng::Button* b = button.Get()) clickToken = b->onClick.AddListener([self] {
        if (GoToLevel* g = self.Get()) g->GoToLevelButton();
    });
}

void GoToLevel::OnDestroy() {
    if (eng::Button* b = button.Get()) b->onClick.RemoveListener(clickToken);
}

void GoToLevel::GoToLevelButton() {
    eng::InputField* input = inputLevel.Get();
    if (!input) return;
    std::optional<int> level = ParseLevel(input->text);
    if (!level) return;
    if (LevelManager* lm = LevelManager::instance()) lm->LoadLevelAtIdx(*level);
}
