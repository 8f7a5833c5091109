// What grox says about itself and the module: the usage (--help), the prompt's help, the
// function table (--list) and the module's identity (--info). The language is described
// in one text that --help and the prompt's help both print. Help is wrapped to
// kHelpWidth columns.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "module.h"

namespace grox::command_line {

constexpr size_t kHelpWidth = 80;

std::string UsageText();

// `endKey` names the key that ends the input at this prompt.
std::string PromptHelpText(const Module& module, std::string_view endKey);

// One function a line, as a call with its parameters' names, within kHelpWidth columns.
std::string ListText(const Module& module);

std::string InfoText(const Module& module);

}  // namespace grox::command_line
