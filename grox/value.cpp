/*
 * Rewrites a Number's text from the separators it was written with into those now in force.
 */
#include "value.h"

namespace grox::command_line {

std::string InNotation(const Value& value, Notation now) {
    if (value.kind != Value::Kind::Number || value.notation == now) return value.text;
    std::string text;
    text.reserve(value.text.size());
    for (char c : value.text) {
        if (c == value.notation.decimal) {
            text += now.decimal;
        } else if (c != value.notation.thousands || c == '\0') {
            text += c;
        }
    }
    return text;
}

}  // namespace grox::command_line
