/*
 * Defines the widget through its spec alone: the constructor passes kSpec to AsiaJourneyBoost, and
 * create returns the widget under shared ownership.
 */
#pragma once

// The super-dice boost widget on the journey board.

#include "events/dice/journey/AsiaJourneyBoost.h"

#include <memory>

class AsiaJourneySuperDice : public AsiaJourneyBoost {
public:
    static constexpr const char* kNodeName = "AsiaJourneySuperDice";
    static const Spec kSpec;
    AsiaJourneySuperDice() : AsiaJourneyBoost(kSpec) {}
    static std::shared_ptr<AsiaJourneySuperDice> create() {
        return std::make_shared<AsiaJourneySuperDice>();
    }
};
