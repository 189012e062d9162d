// The two to four number boxes of a vector row. Values are written and read with "." as the
// decimal point; the boxes past the row's dimension are hidden and hold "0".
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/InputField.h"

namespace Tarvex::Analysis {

class Vector : public eng::Component {
    ENG_COMPONENT(Vector, eng::Component)
public:
    eng::Handle<eng::InputField> inputField;
    static void Reflect(eng::TypeBuilder<Vector>& t) { t.Field("inputField", &Vector::inputField); }
};

class VectorManager : public eng::Component {
    ENG_COMPONENT(VectorManager, eng::Component)
public:
    std::vector<eng::Handle<Vector>> vectors;

    void SetVectors(int number);
    void SetValue(const eng::Vec4& v, int dimension);
    eng::Vec4 GetVector() const { return ConvertVectorToFloat(); }
    // All four boxes read as numbers (an unreadable box reads 0; zeros with no boxes).
    eng::Vec4 ConvertVectorToFloat() const;
    // Whether box i holds a number.
    bool BoxParses(int index) const;
    eng::InputField* Box(int index) const;

    // "(1.00, 2.50, 0.00)": the first character dropped, split at ",", the last character of
    // the last part dropped; parts keep their leading blank.
    static std::vector<std::string> SplitStringToVector(const std::string& text);
    static std::optional<eng::Vec4> GetVectorFromString(const std::string& text, int dimension);
    static std::optional<eng::Vec4> GetVector2FromString(const std::string& t) { return GetVectorFromString(t, 2); }
    static std::optional<eng::Vec4> GetVector3FromString(const std::string& t) { return GetVectorFromString(t, 3); }
    static std::optional<eng::Vec4> GetVector4FromString(const std::string& t) { return GetVectorFromString(t, 4); }

    static void Reflect(eng::TypeBuilder<VectorManager>& t) { t.Field("vectors", &VectorManager::vectors); }
};

}  // namespace Tarvex::Analysis
