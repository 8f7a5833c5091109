// grox's record of the module's settings. The module stores its settings unchecked and
// says nothing about them, so grox keeps a copy of its own, changed by the module's own
// settings code (host/settings.cpp, linked into grox) with the arguments of every settings
// call grox makes, and notes where each setting was last changed. It is how grox knows the
// notation number texts are written in and why arithmetic refuses the settings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "module.h"
#include "value.h"

namespace grox::command_line {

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

    // Where the separators, the fixed places and the grouping were last set: a script
    // line, or "the first initialisation".
    const std::string& SeparatorsSetAt() const { return separatorsSetAt_; }
    const std::string& PlacesSetAt() const { return placesSetAt_; }
    const std::string& GroupingSetAt() const { return groupingSetAt_; }

private:
    std::string separatorsSetAt_;
    std::string placesSetAt_;
    std::string groupingSetAt_;
};

}  // namespace grox::command_line
