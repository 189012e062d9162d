/*
 * Moves a vector between its number boxes, a Vec4 and its text form. Box is the guarded way to one
 * input field, and the value readers and writers skip a box that it reports as null. Parsing text
 * is stricter than reading boxes: one bad part rejects the whole vector.
 */
#include "game/editor/VectorManager.h"

#include "engine/core/GameObject.h"
#include "game/editor/MemberText.h"

namespace Tarvex::Analysis {

eng::InputField* VectorManager::Box(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= vectors.size()) return nullptr;
    Vector* v = vectors[static_cast<size_t>(index)].Get();
    return v ? v->inputField.Get() : nullptr;
}

void VectorManager::SetVectors(int number) {
    // With number 3, boxes 0 to 2 are shown and box 3 is hidden.
    for (size_t i = 0; i < vectors.size(); ++i)
        if (Vector* v = vectors[i].Get()) v->gameObject->SetActive(static_cast<int>(i) < number);
}

void VectorManager::SetValue(const eng::Vec4& v, int dimension) {
    for (int i = 0; i < 4; ++i)
        if (eng::InputField* f = Box(i)) f->SetTextWithoutNotify(i < dimension ? FloatText(v[i]) : "0");
}

eng::Vec4 VectorManager::ConvertVectorToFloat() const {
    eng::Vec4 out{0, 0, 0, 0};
    // An unreadable box looks the same as one holding 0; BoxParses tells them apart.
    for (int i = 0; i < 4; ++i)
        if (eng::InputField* f = Box(i))
            if (auto d = ParseFloat(f->text)) out[i] = static_cast<float>(*d);
    return out;
}

bool VectorManager::BoxParses(int index) const {
    eng::InputField* f = Box(index);
    return f && ParseFloat(f->text).has_value();
}

std::vector<std::string> VectorManager::SplitStringToVector(const std::string& text) {
    std::vector<std::string> parts;
    if (text.size() < 2) return parts;
    std::string body = text.substr(1);
    size_t start = 0;
    // Running one step past the end stores the last part, which has no comma after it.
    for (size_t i = 0; i <= body.size(); ++i)
        if (i == body.size() || body[i] == ',') {
            parts.push_back(body.substr(start, i - start));
            start = i + 1;
        }
    // The check matters for text such as "(1,", whose last part is empty.
    if (!parts.empty() && !parts.back().empty()) parts.back().pop_back();
    return parts;
}

std::optional<eng::Vec4> VectorManager::GetVectorFromString(const std::string& text, int dimension) {
    const auto parts = SplitStringToVector(text);
    // Extra parts are ignored: four parts read with dimension 2 give the first two, then zeros.
    // The dimension must not exceed 4, the size of the result.
    if (static_cast<int>(parts.size()) < dimension) return std::nullopt;
    eng::Vec4 out{0, 0, 0, 0};
    for (int i = 0; i < dimension; ++i) {
        auto d = ParseFloat(parts[static_cast<size_t>(i)]);
        if (!d) return std::nullopt;
        out[i] = static_cast<float>(*d);
    }
    return out;
}

}  // namespace Tarvex::Analysis
