// grox's record of the module's settings. The module stores its settings unchecked and
// says nothing about them, so grox keeps a copy of its own: every settings call grox makes
// is replayed through the module's own handler for it (host/function_table.cpp, linked into
// grox, with the module's settings code under it) on grox's copy, and the record notes where
// each setting was last set. It is how grox knows the notation number texts are written in
// and why arithmetic refuses the settings.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "module.h"
#include "value.h"

namespace grox::command_line {

// Where a separator character came from.
struct SeparatorOrigin {
    std::string setAt;         // a script line ("script.grox:3"), or "the first initialisation"
    bool fromLocale = false;   // set from the system's locale (grox_SetOptions' ownSeparators 0)
    // Where a later call that read the system's locale kept the character, as the locale's
    // separator is not one byte (empty if none did), and that separator's text (nothing when
    // the locale gives none).
    std::string keptAt;
    std::optional<std::string> localeText;
};

class SettingsRecord {
public:
    // The settings as the module's first initialisation leaves them.
    SettingsRecord();

    // After a successful call of `function` with these arguments, made at `where`
    // ("script.grox:3"). Functions other than the settings functions change nothing.
    void Apply(const FunctionInfo& function, const std::vector<Value>& arguments, const std::string& where);

    // The settings as the module now holds them.
    const Settings& Stored() const;

    // The notation of the module's answers under these settings.
    Notation Now() const;

    const SeparatorOrigin& DecimalOrigin() const { return decimalOrigin_; }
    const SeparatorOrigin& ThousandsOrigin() const { return thousandsOrigin_; }
    // Where the fixed places and the grouping were last set: a script line, or "the first
    // initialisation".
    const std::string& PlacesSetAt() const { return placesSetAt_; }
    const std::string& GroupingSetAt() const { return groupingSetAt_; }

private:
    SeparatorOrigin decimalOrigin_;
    SeparatorOrigin thousandsOrigin_;
    std::string placesSetAt_;
    std::string groupingSetAt_;
};

}  // namespace grox::command_line
