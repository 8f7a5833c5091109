/*
 * Loads an extender library and drives it through its two exported entry points: it queries the
 * display name, agrees an interface version, initialises the module, then reads its function table
 * entry by entry until the module answers zero. Each function is paired with grox's own table
 * through Agreeing, and ById and ForOperator trust only functions that are paired this way. Calls
 * send argument records through the extender entry point, and the result comes back through
 * KeepResult into a CallOutcome whose address is passed as the host context. The destructor
 * terminates the module only when initialisation succeeded.
 */
#include "module.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "host/function_table.h"
#include "text.h"

namespace grox::command_line {

namespace {

// Sizes of the buffers the module writes its display name and its initialisation failure text
// into.
constexpr int kNameBufferBytes = 256;
constexpr int kFailureBufferBytes = 256;

// Copies the result inside the callback: its text lives only until the callback returns.
int32_t KeepResult(int32_t status, int32_t, intptr_t hostContext, ValueRecord* result) {
    auto* outcome = reinterpret_cast<CallOutcome*>(hostContext);
    outcome->ok = status == ZEL_STATUS_OK;
    if (result->valueType == ZEL_VALUE_INTEGER) {
        outcome->value = Value::OfInteger(result->integerValue);
    } else {
        // A null text from the module is stored as an empty text.
        outcome->value = Value::OfText(result->text != nullptr ? result->text : "");
    }
    return 0;
}

// grox's table entry for the function the module describes, if they agree.
const FunctionDescription* Agreeing(const FunctionInfo& function) {
    const FunctionDescription* description = DescribeFunction(function.id);
    // Names are compared without regard to case, and the parameter count must match before the
    // kinds are compared one by one; a module function grox_add(text, text) under an id whose
    // table entry lists three parameters gets no description.
    if (description == nullptr || LowerCase(description->name) != LowerCase(function.name) ||
        description->parameters.size() != function.parameters.size()) {
        return nullptr;
    }
    for (size_t i = 0; i < function.parameters.size(); ++i) {
        if (description->parameters[i].kind != function.parameters[i]) return nullptr;
    }
    return description;
}

}  // namespace

// The parameters' names from grox's table, else their kinds.
std::string FunctionInfo::Signature() const {
    std::string signature = name + "(";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) signature += ", ";
        // A non-null description always has exactly as many parameters as the module reported, as
        // Agreeing checked, so the index stays in range.
        signature += description != nullptr                  ? std::string(description->parameters[i].name)
                     : parameters[i] == Value::Kind::Integer ? "integer"
                                                              : "text";
    }
    return signature + ")";
}

std::unique_ptr<Module> Module::Open(const std::string& path, std::string* error) {
    std::unique_ptr<Module> module(new Module());
    if (!module->library_.Open(path, error)) return nullptr;
    module->query_ = reinterpret_cast<ZELExtenderQueryFunction>(module->library_.Symbol("ZELExtenderQuery"));
    module->extender_ = reinterpret_cast<ZELExtender2Function>(module->library_.Symbol("ZELExtender2"));
    if (module->query_ == nullptr || module->extender_ == nullptr) {
        *error = path + " is not an extender module: it lacks ZELExtenderQuery or ZELExtender2";
        return nullptr;
    }

    char name[kNameBufferBytes] = "";
    // The query returns the module's version and writes the display name into the buffer, bounded
    // by its size.
    module->version_ = module->query_(ZEL_QUERY_DISPLAY_NAME, name, sizeof name);
    module->displayName_ = name;
    // The offered versions are copied into a writable array for the query. The module's answer
    // must be one of them: with offers of {4}, a module that answers 3 is refused.
    int32_t offered[std::size(kInterfaceVersions)];
    std::copy(std::begin(kInterfaceVersions), std::end(kInterfaceVersions), offered);
    module->interfaceVersion_ = module->query_(ZEL_QUERY_INTERFACE_VERSION, offered,
                                               static_cast<int32_t>(std::size(offered)));
    if (std::find(std::begin(offered), std::end(offered), module->interfaceVersion_) == std::end(offered)) {
        *error = path + " agrees none of the interface versions this host speaks (";
        for (size_t i = 0; i < std::size(kInterfaceVersions); ++i) {
            *error += (i > 0 ? ", " : "") + std::to_string(kInterfaceVersions[i]);
        }
        *error += ")";
        return nullptr;
    }

    char failure[kFailureBufferBytes] = "";
    int32_t count = module->extender_(0, 0, 0, ZEL_INITIALISE, KeepResult, 0, 0, failure, 0, nullptr);
    if (count < 0) {
        *error = path + " failed to initialise: " + std::string(failure, strnlen(failure, sizeof failure - 1));
        return nullptr;
    }
    // This is set only after initialisation succeeds, so the destructor never terminates a module
    // that never initialised.
    module->initialised_ = true;

    // Indexes count up from zero with no bound of their own; the loop ends only when the module
    // answers zero for an index.
    for (uint32_t index = 0;; ++index) {
        FunctionEntry entry{};
        if (module->extender_(0, 0, 0, ZEL_ENUMERATE, KeepResult, 0, 0, &entry, index, nullptr) == 0) break;
        FunctionInfo info;
        info.id = entry.id;
        info.name = std::string(entry.name, strnlen(entry.name, sizeof entry.name));
        // The module's parameter count is clamped to [0, kMostParameters], so a negative count
        // reads no parameters and a huge one cannot run past the codes the entry holds.
        const int32_t parameterCount = std::clamp(entry.parameterCount, int32_t{0}, kMostParameters);
        for (int32_t p = 0; p < parameterCount; ++p) {
            // Every code other than the string code is taken as an integer.
            const bool text = ParameterCode(entry.parameterTypes, p) == ZEL_PARAMETER_STRING;
            info.parameters.push_back(text ? Value::Kind::Text : Value::Kind::Integer);
        }
        info.description = Agreeing(info);
        module->functions_.push_back(std::move(info));
    }
    return module;
}

Module::~Module() {
    if (initialised_) extender_(0, 0, 0, ZEL_TERMINATE, KeepResult, 0, 0, nullptr, 0, nullptr);
}

const FunctionInfo* Module::Find(std::string_view name) const {
    std::string wanted = LowerCase(name);
    for (const FunctionInfo& function : functions_) {
        if (LowerCase(function.name) == wanted) return &function;
    }
    return nullptr;
}

const FunctionInfo* Module::ById(int32_t id) const {
    for (const FunctionInfo& function : functions_) {
        // Ids, like operators in ForOperator, carry grox's meaning only for functions that agree
        // with its table, so undescribed functions are skipped here, while Find matches any name.
        if (function.description != nullptr && function.id == id) return &function;
    }
    return nullptr;
}

const FunctionInfo* Module::ForOperator(char op) const {
    for (const FunctionInfo& function : functions_) {
        if (function.description != nullptr && function.description->op == op) return &function;
    }
    return nullptr;
}

CallOutcome Module::Call(const FunctionInfo& function, const std::vector<Value>& arguments) {
    std::vector<ValueRecord> records(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        records[i].valueType = arguments[i].kind == Value::Kind::Integer ? ZEL_VALUE_INTEGER : ZEL_VALUE_STRING;
        records[i].integerValue = arguments[i].integer;
        // The text pointers point into the callers' strings, which outlive the call; the
        // const_cast only fits the record's field type.
        records[i].text = const_cast<char*>(arguments[i].text.c_str());
    }
    CallOutcome outcome;
    ValueRecord result{};
    // The extender's return value is not used: ok comes from KeepResult, and if the callback never
    // runs, the outcome keeps ok false.
    extender_(0, 0, 0, function.id, KeepResult, reinterpret_cast<intptr_t>(&outcome), 0,
              records.empty() ? nullptr : records.data(), 0, &result);
    return outcome;
}

}  // namespace grox::command_line
