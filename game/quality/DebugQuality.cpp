/*
 * Builds the overlay text from the frame rate and level name each frame, and writes it to the
 * label only when it differs.
 */
#include "game/quality/DebugQuality.h"

#include <cmath>
#include <cstdio>

#include "engine/quality/QualitySystem.h"
#include "game/quality/AutoQuality.h"

using Tarvex::Analysis::Optimization::AutoQuality;

std::string DebugQuality::Format(float fps, const std::string& levelName) {
    // Two decimals with the thousands grouped.
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(fps));
    std::string number(digits);
    size_t dot = number.find('.');
    size_t firstDigit = number[0] == '-' ? 1 : 0;
    // Steps left from the point by three: in 1234567.00 the point is at 7, so commas go in at 4
    // and 1, giving 1,234,567.00. The bound keeps a comma from following a minus sign.
    for (size_t pos = dot; pos > firstDigit + 3; pos -= 3) number.insert(pos - 3, ",");
    return "FPS: " + number + " Quality: " + levelName;
}

void DebugQuality::Update() {
    eng::Text* text = label.Get();
    if (!text) return;
    eng::QualitySystem& q = eng::QualitySystem::Of(gameObject->GetWorld().GetEngine());
    std::string shown = Format(AutoQuality::Fps(), q.LevelName());
    if (shown != text->text) text->text = std::move(shown);
}

void DebugQuality::Inc() { AutoQuality::IncreaseQuality(); }
void DebugQuality::Dec() { AutoQuality::DecreaseQuality(); }
