// What grox suggests for a name it does not know: the module's function whose name is
// nearest by edit distance, without regard to case.
#pragma once
#include <string_view>

#include "module.h"

namespace grox::command_line {

// The module's function nearest to `name`, by the fewest single-character insertions,
// deletions and substitutions that turn `name` into the function's name or into its name
// after the first "_" ("ad" and "grox_ad" both find grox_add); null when even the nearest
// needs more than a third of its length, at least one: then it is no likely misspelling.
const FunctionInfo* NearestFunction(const Module& module, std::string_view name);

}  // namespace grox::command_line
