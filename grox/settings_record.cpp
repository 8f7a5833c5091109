#include "settings_record.h"

#include "host/function_table.h"
#include "host/module_state.h"
#include "host/settings.h"
#include "platform/locale_info.h"

namespace grox::command_line {

namespace {

constexpr const char* kFirstInitialisation = "the first initialisation";

// Which of the settings a call set.
struct SetByCall {
    bool places;     // fixed mode or its places
    bool grouping;
    bool decimal;
    bool thousands;
};

// `settings` with every field changed.
Settings EveryFieldChanged(Settings settings) {
    settings.decimalPlaces ^= 1;
    settings.fixedDecimals ^= 1;
    settings.divisionDigits ^= 1;
    settings.groupThousands ^= 1;
    settings.decimalChar = static_cast<char>(settings.decimalChar ^ 1);
    settings.thousandsChar = static_cast<char>(settings.thousandsChar ^ 1);
    return settings;
}

// Runs the module's handler of `function` with `args` on grox's copy of the settings, and
// answers which settings it set, asking the handler itself: it runs once from a copy with
// every field changed, then from the settings as they are, which it leaves as the module's
// own call left the module's. A field the call sets comes out the same both times; a field
// it leaves keeps the change.
SetByCall Replay(const ScriptFunction& function, const Argument* args) {
    Settings& settings = ::grox::moduleState.settings;
    const Settings before = settings;
    int32_t integer = 0;
    char text[kResultTextBytes];
    settings = EveryFieldChanged(before);
    function.handler(args, &integer, text);
    const Settings fromChanged = settings;
    settings = before;
    function.handler(args, &integer, text);
    return {fromChanged.decimalPlaces == settings.decimalPlaces || fromChanged.fixedDecimals == settings.fixedDecimals,
            fromChanged.groupThousands == settings.groupThousands, fromChanged.decimalChar == settings.decimalChar,
            fromChanged.thousandsChar == settings.thousandsChar};
}

// The system's locale's text for `item` (LOCALE_SDECIMAL or LOCALE_STHOUSAND), read as the
// module reads it; nothing when the locale gives none.
std::optional<std::string> LocaleText(LCTYPE item) {
    int needed = GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, item, nullptr, 0);
    if (needed <= 0) return std::nullopt;
    std::string text(static_cast<size_t>(needed), '\0');
    if (GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, item, text.data(), needed) <= 0) return std::nullopt;
    text.resize(text.find('\0'));
    return text;
}

// `origin` after a call at `where` that set the character (from the system's locale when
// `fromLocale`), or, reading the locale, kept it because the locale's `item` is not one byte.
void Note(SeparatorOrigin* origin, bool set, bool fromLocale, LCTYPE item, const std::string& where) {
    if (set) {
        *origin = {where, fromLocale, "", std::nullopt};
    } else if (fromLocale) {
        origin->keptAt = where;
        origin->localeText = LocaleText(item);
    }
}

}  // namespace

SettingsRecord::SettingsRecord()
    : decimalOrigin_{kFirstInitialisation, false, "", std::nullopt},
      thousandsOrigin_{kFirstInitialisation, false, "", std::nullopt},
      placesSetAt_(kFirstInitialisation),
      groupingSetAt_(kFirstInitialisation) {
    ApplyFirstUseSeparators();
}

void SettingsRecord::Apply(const FunctionInfo& function, const std::vector<Value>& arguments, const std::string& where) {
    const ScriptFunction* own = FindScriptFunction(function.id);
    if (own == nullptr || arguments.size() != size_t(own->entry.parameterCount)) return;
    Argument args[kMostParameters];
    for (size_t i = 0; i < arguments.size(); ++i) {
        args[i] = arguments[i].kind == Value::Kind::Text ? Argument{0, arguments[i].text.c_str()}
                                                         : Argument{arguments[i].integer, nullptr};
    }
    const SetByCall set = Replay(*own, args);

    // Separators come from the locale when the call has an ownSeparators argument of 0.
    const size_t ownSeparators = ParameterIndex(*function.description, "ownSeparators");
    const bool fromLocale = ownSeparators < arguments.size() && arguments[ownSeparators].integer == 0;
    Note(&decimalOrigin_, set.decimal, fromLocale, LOCALE_SDECIMAL, where);
    Note(&thousandsOrigin_, set.thousands, fromLocale, LOCALE_STHOUSAND, where);
    if (set.places) placesSetAt_ = where;
    if (set.grouping) groupingSetAt_ = where;
}

const Settings& SettingsRecord::Stored() const { return ::grox::moduleState.settings; }

Notation SettingsRecord::Now() const {
    const Settings& stored = Stored();
    return {stored.decimalChar, stored.groupThousands != 0 ? stored.thousandsChar : '\0'};
}

}  // namespace grox::command_line
