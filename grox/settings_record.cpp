#include "settings_record.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "system.h"
#include "text.h"

namespace grox::host {

namespace {

bool Named(const std::string& function, const char* name) { return LowerCase(function) == name; }

char FirstByte(const Value& text) { return text.text.empty() ? '\0' : text.text[0]; }

std::string SetAt(const std::string& where) { return where.empty() ? "the first initialisation" : where; }

}  // namespace

std::optional<std::string> SeparatorFault(char c) {
    if (c == '\0') return "is the zero byte (an empty text sets it)";
    if (c == '-') return "is the minus sign";
    if (IsAsciiDigit(c)) return "is a digit";
    return std::nullopt;
}

std::string DescribeCharacter(char c) {
    if (c == '\0') return "the zero byte";
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || static_cast<unsigned char>(c) >= 0x80) {
        char code[16];
        std::snprintf(code, sizeof code, "byte 0x%02X", static_cast<unsigned char>(c));
        return code;
    }
    return "\"" + std::string(1, c) + "\"";
}

void SettingsRecord::Apply(const std::string& function, const std::vector<Value>& arguments, const std::string& where) {
    if (Named(function, "grox_setoptions") && arguments.size() == 7) {
        fixed_ = arguments[0].integer;
        quotientDigits_ = arguments[1].integer;
        places_ = arguments[2].integer;
        grouping_ = arguments[3].integer;
        placesSetAt_ = groupingSetAt_ = separatorsSetAt_ = where;
        if (arguments[4].integer != 0) {
            decimal_ = FirstByte(arguments[5]);
            thousands_ = FirstByte(arguments[6]);
        } else {
            // The module keeps a separator that the locale spells in other than one byte.
            thousands_ = SystemSeparator(SeparatorKind::Thousands).value_or(thousands_);
            decimal_ = SystemSeparator(SeparatorKind::Decimal).value_or(decimal_);
        }
    } else if (Named(function, "grox_decimal") && arguments.size() == 1) {
        int32_t n = arguments[0].integer;
        if (n >= 0) {
            places_ = n;
            fixed_ = 1;
            placesSetAt_ = where;
        } else {
            fixed_ = 0;
            quotientDigits_ = n == INT32_MIN ? INT32_MAX : -n;
        }
    } else if (Named(function, "grox_thousands") && arguments.size() == 1) {
        grouping_ = arguments[0].integer;
        groupingSetAt_ = where;
    }
}

std::optional<std::string> SettingsRecord::Refusal() const {
    if (auto fault = SeparatorFault(decimal_)) {
        return "the decimal character " + DescribeCharacter(decimal_) + ", set at " + SetAt(separatorsSetAt_) + ", " + *fault;
    }
    if (grouping_ != 0) {
        std::optional<std::string> fault = SeparatorFault(thousands_);
        if (!fault && thousands_ == decimal_) fault = "is the decimal character too";
        if (fault) {
            return "with thousands grouping on (set at " + SetAt(groupingSetAt_) + "), the thousands character " +
                   DescribeCharacter(thousands_) + ", set at " + SetAt(separatorsSetAt_) + ", " + *fault;
        }
    }
    if (fixed_ != 0 && places_ < 0) {
        return "fixed decimal places are on with a negative count, " + std::to_string(places_) + ", set at " + SetAt(placesSetAt_);
    }
    return std::nullopt;
}

}  // namespace grox::host
