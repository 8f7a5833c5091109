/*
 * Searches the kFunctions table linearly: DescribeFunction returns the first entry with the given
 * id, and ParameterIndex compares parameter names exactly, so case matters.
 */
#include "functions.h"

namespace grox::command_line {

const FunctionDescription* DescribeFunction(int32_t id) {
    for (const FunctionDescription& description : kFunctions) {
        if (description.id == id) return &description;
    }
    return nullptr;
}

size_t ParameterIndex(const FunctionDescription& function, std::string_view name) {
    size_t index = 0;
    while (index < function.parameters.size() && function.parameters[index].name != name) ++index;
    return index;
}

}  // namespace grox::command_line
