#include "game/scoring/CurrencyIconEffector.h"

#include "engine/ui/RectTransform.h"

namespace {
// Characters as the player counts them: UTF-8 continuation bytes do not start a character.
int CharacterCount(const std::string& s) {
    int n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void CurrencyIconEffector::Apply() {
    auto* rect = gameObject->GetComponent<eng::RectTransform>();
    if (!rect) return;
    const eng::Text* t = moneyText.Get();
    const int n = t ? CharacterCount(t->text) : 0;
    rect->anchoredPosition = {startPos.x - effectOffset * static_cast<float>(n), startPos.y};
}
