/*
 * Defines the flag for a shown offer and registers its reset to false.
 */
#include "board/LayerQuitLevelOffer.h"

#include "foundation/GameStatics.h"

bool LayerQuitLevelOffer::hasShowAdd3 = false;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerQuitLevelOffer::hasShowAdd3 = false; });
} // namespace
