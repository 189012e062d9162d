// One value of the meta save store, kept with its exact type: bool, 32-bit int, 32-bit float,
// 64-bit float, text, or a record of a reflected record type (its type name and its fields).
#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace game {

struct BinaryRecord {
    std::string type;       // the record type's reflected name
    nlohmann::json fields;  // its fields as reflection writes them
    bool operator==(const BinaryRecord&) const = default;
};

using BinaryValue = std::variant<bool, int32_t, float, double, std::string, BinaryRecord>;

// "bool", "int", "float", "double", "string" or the record's type name, for messages.
std::string BinaryTypeName(const BinaryValue& value);

}  // namespace game
