#include "foundation/GameStatics.h"

#include <vector>

namespace {

// Built on first use, since the registrations run from other files' static initialisers.
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> registered;
    return registered;
}

} // namespace

bool registerStaticsReset(void (*reset)()) {
    resets().push_back(reset);
    return true;
}

void resetGameStatics() {
    for (void (*reset)() : resets()) {
        reset();
    }
}
