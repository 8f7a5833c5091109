#include "host/module_state.h"

namespace grox {

ModuleState moduleState;

}  // namespace grox
