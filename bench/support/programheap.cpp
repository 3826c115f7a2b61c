#include "common/memorysettings.h"

namespace {

// Linked into every benchmark program: they measure the program as it runs, with its heap
// settings made before anything is allocated.
const bool applied = [] {
    ApplyProgramMemorySettings();
    return true;
}();

} // namespace
