#include "functions.h"

namespace grox::command_line {

const FunctionDescription* DescribeFunction(int32_t id) {
    for (const FunctionDescription& description : kFunctions) {
        if (description.id == id) return &description;
    }
    return nullptr;
}

}  // namespace grox::command_line
