#include "StartupShow.h"

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool StartedHidden() {
    const char* value = std::getenv("KIVO_START_HIDDEN");
    return value && std::strcmp(value, "1") == 0;
}

// Whether the first show is still to be kept hidden; read at the first use.
bool& Pending() {
    static bool pending = StartedHidden();
    return pending;
}

}  // namespace

bool TakeStartHidden() {
    bool& pending = Pending();
    const bool hidden = pending;
    pending = false;
    return hidden;
}

void ResetStartupShow() { Pending() = StartedHidden(); }

}  // namespace platform
