#pragma once

// The extra-coins boost widget on the journey board; its visibility also chooses the shop that
// opens when the dice run out.

#include "events/dice/journey/AsiaJourneyBoost.h"

#include <memory>

class AsiaJourneyExtraCoins : public AsiaJourneyBoost {
public:
    static constexpr const char* kNodeName = "AsiaJourneyExtraCoins";
    static const Spec kSpec;
    AsiaJourneyExtraCoins() : AsiaJourneyBoost(kSpec) {}
    static std::shared_ptr<AsiaJourneyExtraCoins> create() {
        return std::make_shared<AsiaJourneyExtraCoins>();
    }
};
