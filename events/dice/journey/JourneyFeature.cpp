/*
 * Connects the journey to the activity manager, the item manager and the level-win layer by
 * registering its functions with each. The dice item also gets dressDiceIcon, which swaps the
 * icon's picture according to the boost at the moment it is called.
 */
#include "events/dice/journey/JourneyFeature.h"

#include "board/LayerLevelWin.h"
#include "engine/Node.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/journey/LayerAsiaJourneyLevelWin.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemManager.h"
#include "foundation/PlatformServices.h"

namespace {

constexpr int kJourneyDieEntry = 55;
constexpr const char* kSuperDieFrame = "lead/palette/alias/flow_image.png";

// While the super dice last, the dice icon shows the super die.
void dressDiceIcon(engine::Node* icon) {
    // Without the boost the icon keeps the frame it came with; nothing here switches a dressed
    // icon back.
    if (LayerAsiaJourney::getSuperDiceSecondsLeft() <= 0) {
        return;
    }
    if (auto* die = icon->getChildByName<engine::Sprite>(getEncString(kJourneyDieEntry))) {
        die->setSpriteFrame(kSuperDieFrame);
    }
}

} // namespace

void registerJourneyFeature() {
    ActivityManager::registerHooks(kActivityJourney, {.endTime = &LayerAsiaJourney::endTime,
                                                      .getLeftTime = &LayerAsiaJourney::getLeftTime,
                                                      .reset = &LayerAsiaJourney::reset});
    // Gained dice go through addDice, the same function that journeyBeginRoll calls with -1 to
    // spend one.
    ItemManager::registerFeatureItem(
        GameItem::JourneyDice, {.add = &LayerAsiaJourney::addDice, .dressIcon = dressDiceIcon});
    LayerLevelWin::registerEventPanel(
        {kActivityJourney, &LayerAsiaJourneyLevelWin::create, LayerAsiaJourneyLevelWin::kNodeName});
}
