// grox's record of the module's settings, kept from the settings calls grox itself made:
// the module stores every setting unchecked and says nothing about them, so this record is
// how grox knows which decimal character a number literal must be written with, and why an
// arithmetic call was refused. System separators are read from the same system source the
// module asks.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "value.h"

namespace grox::host {

class SettingsRecord {
public:
    // After a successful call of a settings function (matched by name, any case) with
    // these arguments, made at `where` ("script.grox:3"). Other functions change nothing.
    void Apply(const std::string& function, const std::vector<Value>& arguments, const std::string& where);

    // Why arithmetic refuses the settings as they stand, naming where each was set, or
    // nothing when it accepts them.
    std::optional<std::string> Refusal() const;

    char Decimal() const { return decimal_; }
    char Thousands() const { return thousands_; }
    bool Fixed() const { return fixed_ != 0; }
    int32_t Places() const { return places_; }
    int32_t QuotientDigits() const { return quotientDigits_; }

private:
    // The first initialisation fixes "." and ","; grox initialises before any call.
    char decimal_ = '.';
    char thousands_ = ',';
    int32_t fixed_ = 0;
    int32_t places_ = 0;
    int32_t quotientDigits_ = 9;
    int32_t grouping_ = 0;
    std::string separatorsSetAt_;
    std::string placesSetAt_;
    std::string groupingSetAt_;
};

// What makes `c` unusable as a separator (it reads as part of a number), or nothing.
std::optional<std::string> SeparatorFault(char c);

// `c` as a message shows it: "," or the zero byte.
std::string DescribeCharacter(char c);

}  // namespace grox::host
