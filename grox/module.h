// A loaded extender module, driven the way the interpreter drives it: query the display
// name, agree an interface version, initialise, read the function table, call functions
// by number with argument records, and terminate when done.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "functions.h"
#include "system.h"
#include "value.h"
#include "zel_extender.h"

namespace grox::command_line {

struct FunctionInfo {
    int32_t id = 0;
    std::string name;  // as the module reports it
    std::vector<Value::Kind> parameters;  // Integer or Text
    // grox's table entry for it, when the table has this number with this name and these
    // parameter kinds; null otherwise, and grox then knows only what the module said.
    const FunctionDescription* description = nullptr;

    Role role() const { return description != nullptr ? description->role : Role::Info; }

    // "grox_add(a, b)": parameter names from grox's table, else kinds ("text, text")
    std::string Signature() const;
};

struct CallOutcome {
    bool ok = false;
    Value value;  // the result; on failure, the module's message as text
};

class Module {
public:
    // The interface versions this host speaks.
    static constexpr int32_t kInterfaceVersions[] = {4};

    // Loads and initialises the module at `path` and reads its table; null with a message
    // in *error when any step fails.
    static std::unique_ptr<Module> Open(const std::string& path, std::string* error);
    ~Module();

    const std::string& DisplayName() const { return displayName_; }
    int32_t Version() const { return version_; }
    int32_t InterfaceVersion() const { return interfaceVersion_; }
    const std::vector<FunctionInfo>& Functions() const { return functions_; }

    // The function called `name`, matched without regard to case; null if none.
    const FunctionInfo* Find(std::string_view name) const;

    // The function grox's table gives this number, or that the operator `op` calls; null if
    // the module has none that agrees with the table.
    const FunctionInfo* ById(int32_t id) const;
    const FunctionInfo* ForOperator(char op) const;

    // Calls `function` with arguments of its parameter kinds.
    CallOutcome Call(const FunctionInfo& function, const std::vector<Value>& arguments);

private:
    Module() = default;

    SharedLibrary library_;
    ZELExtenderQueryFunction query_ = nullptr;
    ZELExtender2Function extender_ = nullptr;
    std::string displayName_;
    int32_t version_ = 0;
    int32_t interfaceVersion_ = 0;
    bool initialised_ = false;
    std::vector<FunctionInfo> functions_;
};

}  // namespace grox::command_line
