#pragma once

// What the suites that drive the home scene's arrival queue share: a quiet home (nothing due),
// running it, counting its screens and closing the newest one as a player does.

#include "engine/Director.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamDashLevel.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/minigames/jackpot/SceneJackpot.h"
#include "events/minigames/jigsaw/LayerJigsaw.h"
#include "events/minigames/magicpair/LayerMagicPair.h"
#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "events/offers/express/LayerTreasureExpress.h"
#include "events/offers/flowersale/LayerFlowerSale.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "events/offers/wheel/LayerTreasureWheel.h"
#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "events/progression/shell/LayerShellEvent.h"
#include "events/progression/tournament/LayerTournament.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemLevelStarProgress.h"
#include "foundation/ItemQuest.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/LayerRate.h"
#include "scenes/SceneHome.h"
#include "support/GameHarness.h"
#include "villa/LayerVillaGuide.h"

#include <memory>
#include <string>
#include <vector>

namespace home_arrival {

inline GameHarness::Options noScene() {
    GameHarness::Options options;
    options.runEmptyScene = false;
    return options;
}

// A home arrival with nothing due: no event can start, the guides, the daily reward, the rate
// popup and the rotating sale are done, and four running events that ask nothing of the queue
// keep the scheduler from starting others.
inline void quietHome(GameHarness& h, int level) {
    // The events' end-time caches outlive a harness.
    for (int* cache :
         {&LayerTournament::endTime, &LayerMonkeyRun::endTime, &LayerMagicPair::endTime,
          &LayerShellEvent::endTime, &LayerMonopoly::endTime, &SceneJackpot::endTime,
          &LayerDreamDash::endTime, &LayerTreasureWheel::endTime, &LayerWishWheel::endTime,
          &LayerTreasureExpress::endTime, &LayerMagicalSale::endTime, &LayerFlowerSale::endTime,
          &LayerJigsaw::endTime, &LayerAsiaJourney::endTime, &LayerWonderDeals::endTime}) {
        *cache = -1;
    }
    LevelDataManager::setLevel(level);
    ItemQuest::willReward = false;
    ItemLevelStarProgress::starsCount = 0;
    LayerDailyReward::hasShow = true;
    LayerRate::hasShow = true;
    LayerMonkeyRun::isRestart = false;
    const int now = nowSeconds();
    setStoredInt("level_quest", 1);
    // Every merge guide step done: the icon guide, the help popup and the board guide.
    setStoredInt("merge_guide", 3);
    setStoredInt("monthly_guide", 1);
    setStoredInt("te_guide", 1);
    saveConfigs("jigsaw_config", std::vector<int>(21, 1));
    setStoredBool("firstClearHouse", true);
    storeEndTime("sales_endtime", now + 1000);
    setStoredInt("sales_canshow", 1);
    // A piggy-bank period that has opened its popup by itself at every stage.
    storeEndTime("piggy_endtime", now + 5000);
    setStoredInt("piggy_show", 4);
    storeEndTime("wish_wheel_endtime", now + 5000);
    storeEndTime("treasure_express_endtime", now + 5000);
    storeEndTime("jigsaw_endtime", now + 5000);
    storeEndTime("magical_sale_endtime", now + 5000);
    storeEndTime("tournament_endtime", now + 5000);
    setStoredInt("tournament_showed", 1);
    (void)h;
}

inline std::shared_ptr<SceneHome> runHome(EnterLevelFromType from) {
    SceneHome::fromType = from;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    return home;
}

inline int countNamed(engine::Node* scene, const std::string& name) {
    int n = 0;
    for (const auto& child : scene->getChildren()) {
        n += child->getName() == name ? 1 : 0;
    }
    return n;
}

template <class T> int countOfType(engine::Node* scene) {
    int n = 0;
    for (const auto& child : scene->getChildren()) {
        n += dynamic_cast<T*>(child.get()) != nullptr ? 1 : 0;
    }
    return n;
}

inline void collectButtons(engine::Node* node, int tag, std::vector<engine::Button*>& out) {
    for (const auto& child : node->getChildren()) {
        auto* button = dynamic_cast<engine::Button*>(child.get());
        if (button && child->isVisible() && button->getTag() == tag && button->isEnabled()) {
            out.push_back(button);
        }
        collectButtons(child.get(), tag, out);
    }
}

// The newest screen on the home scene that is not closing yet.
inline PopupBase* topScreen(SceneHome& home) {
    PopupBase* top = nullptr;
    for (const auto& child : home.getChildren()) {
        auto* popup = dynamic_cast<PopupBase*>(child.get());
        if (popup && !popup->isClosing()) {
            top = popup;
        }
    }
    return top;
}

// Taps the close button of the newest screen, as a player does, and waits out its closing;
// false when there is no screen or it has no close button.
inline bool closeTopScreen(GameHarness& h, SceneHome& home) {
    PopupBase* screen = topScreen(home);
    if (!screen) {
        return false;
    }
    // The daily reward's way out is its water button: the grown flower pays and it closes.
    if (auto* daily = dynamic_cast<LayerDailyReward*>(screen)) {
        const bool tapped = h.tap(daily->getWaterButton());
        h.stepSeconds(2.25 + LayerDailyReward::growTime + 9.5);
        return tapped;
    }
    // The monopoly board's tag 0 is its help; its close button sits apart.
    if (auto* board = dynamic_cast<LayerMonopoly*>(screen)) {
        const bool tapped = h.tap(board->getCloseButton());
        h.stepSeconds(1.1);
        return tapped;
    }
    const bool guide = dynamic_cast<LayerVillaGuide*>(screen) != nullptr;
    // The dream dash's stage map closes through its own tag.
    const bool stageMap = dynamic_cast<LayerDreamDashLevel*>(screen) != nullptr;
    std::vector<engine::Button*> buttons;
    collectButtons(screen,
                   guide      ? LayerVillaGuide::kSkipTag
                   : stageMap ? LayerDreamDashLevel::kCloseTag
                              : 0,
                   buttons);
    if (buttons.empty() || !h.tap(buttons.front())) {
        return false;
    }
    h.stepSeconds(guide ? LayerVillaGuide::kCloseSeconds + 0.1 : 1.1);
    return true;
}

inline bool named(SceneHome& home, const char* name) {
    return countNamed(&home, name) == 1;
}

} // namespace home_arrival
