#include "settings_record.h"

#include "host/module_state.h"
#include "host/settings.h"

namespace grox::command_line {

namespace {

constexpr const char* kFirstInitialisation = "the first initialisation";

// What the module takes of a separator text: its first byte.
char FirstByte(const Value& text) { return text.text.c_str()[0]; }

}  // namespace

SettingsRecord::SettingsRecord()
    : separatorsSetAt_(kFirstInitialisation), placesSetAt_(kFirstInitialisation), groupingSetAt_(kFirstInitialisation) {
    ApplyFirstUseSeparators();
}

void SettingsRecord::Apply(const FunctionInfo& function, const std::vector<Value>& arguments, const std::string& where) {
    if (function.role() != Role::Settings) return;
    switch (function.id) {
        case kSetOptions:
            SetOptions(arguments[0].integer, arguments[1].integer, arguments[2].integer, arguments[3].integer,
                       arguments[4].integer, FirstByte(arguments[5]), FirstByte(arguments[6]));
            placesSetAt_ = groupingSetAt_ = where;
            separatorsSetAt_ = arguments[4].integer != 0 ? where : where + ", from the system's locale,";
            break;
        case kDecimal:
            SetDecimal(arguments[0].integer);
            placesSetAt_ = where;
            break;
        case kThousands:
            SetThousands(arguments[0].integer);
            groupingSetAt_ = where;
            break;
    }
}

const Settings& SettingsRecord::Stored() const { return ::grox::moduleState.settings; }

Notation SettingsRecord::Now() const {
    const Settings& stored = Stored();
    return {stored.decimalChar, stored.groupThousands != 0 ? stored.thousandsChar : '\0'};
}

}  // namespace grox::command_line
