#pragma once

// The super-dice boost widget on the journey board.

#include "events/dice/journey/AsiaJourneyBoost.h"

#include <memory>

class AsiaJourneySuperDice : public AsiaJourneyBoost {
public:
    static constexpr const char* kNodeName = "AsiaJourneySuperDice";
    static const Traits kTraits;
    AsiaJourneySuperDice() : AsiaJourneyBoost(kTraits) {}
    static std::shared_ptr<AsiaJourneySuperDice> create() {
        return std::make_shared<AsiaJourneySuperDice>();
    }
};
