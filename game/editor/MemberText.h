// A live component's field read and written as the text the member editor shows, through the
// field's one reflection description: numbers with "." as the decimal point, booleans as
// "True"/"False", enumerations by name, vectors as "(1.00, 2.50)" (two decimals), colours as
// "#RRGGBBAA".
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace Tarvex::Analysis {

nlohmann::json ReadField(const eng::FieldInfo& f, const eng::Component& c);
bool WriteField(const eng::FieldInfo& f, eng::Component& c, const nlohmann::json& value);
// The field's current value in its text form.
std::string FieldText(const eng::FieldInfo& f, const eng::Component& c);

// Shortest text that reads back as the same float, never in exponent form.
std::string FloatText(double v);
std::string VectorText(const eng::Vec4& v, int dimension);
// Whole-text parses (surrounding blanks allowed): nullopt when the text is not such a number.
std::optional<double> ParseFloat(std::string_view text);
std::optional<long long> ParseInt(std::string_view text);
int VectorDimension(eng::FieldKind kind);  // 2, 3 or 4; 0 for other kinds
eng::Vec4 ToVec4(const nlohmann::json& j);

}  // namespace Tarvex::Analysis
