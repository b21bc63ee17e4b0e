#pragma once

// The journey's building screen: the die rolled here flies its face as tokens into the
// building's 60-point bar. A full bar raises the building, pays its coins and, finished within
// the hour after the landing, the row's three rewards; then the board takes over again. What a
// roll wins is stored at the roll; the tokens, the raising and the pop-ups only show it.

#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/ItemManager.h"
#include "foundation/PopupBase.h"
#include "scenes/PendingReward.h"

#include <array>
#include <memory>
#include <optional>

namespace engine {
class LoadingBar;
class Sprite;
class Text;
class Timeline;
} // namespace engine

class LayerAsiaJourneyBuild : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerAsiaJourneyBuild";
    enum ButtonTag : int { kCloseTag = 0, kHelpTag = 1, kRollTag = 2, kPlayTag = 3 };
    static constexpr int kRewardBuildings = 7;
    static constexpr int kRewardsPerBuilding = 3;
    /// The three rewards of buildings 0..6, row i at 3i..3i+2.
    static const std::array<GameItem, kRewardBuildings * kRewardsPerBuilding> rewardItems;
    static const std::array<int, kRewardBuildings * kRewardsPerBuilding> rewardCounts;
    /// The building the screen opens on, 0..7.
    static int buildingIndex;

    /// The coins a finished building pays.
    static int coinPrize(int building);

    ~LayerAsiaJourneyBuild() override;
    void onEnter() override;
    /// A roll cut short never leaves the journey's buttons or the home scene blocked.
    void onCleanup() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    void refreshView();
    void onDiceChanged();
    /// The token flight of one roll: count tokens into the bar.
    void flyProgressTokens(int count);

    engine::Node* getDie() const { return die_; }

private:
    void build();
    void buildLower(engine::Node* root);
    void roll();
    void onRollLanded();
    void onTokenArrived(bool last);
    void finish();
    void rewardStep();
    void openOutOfDiceShop();
    LayerAsiaJourney* board() const;

    bool built_ = false;
    int building_ = 0;
    bool finishes_ = false;
    std::optional<LayerAsiaJourney::CoinHold> coins_;
    std::array<PendingReward, kRewardsPerBuilding> rewards_;
    bool withRewards_ = false;
    engine::Node* dieArea_ = nullptr;
    engine::Node* die_ = nullptr;
    engine::Node* highlight_ = nullptr;
    engine::Sprite* dieSprite_ = nullptr;
    engine::Text* diceCount_ = nullptr;
    engine::Node* hintBubble_ = nullptr;
    engine::Node* lower_ = nullptr;
    engine::Node* play_ = nullptr;
    engine::LoadingBar* ticketBar_ = nullptr;
    engine::Text* ticketText_ = nullptr;
    engine::Node* progressGroup_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* barText_ = nullptr;
    engine::Node* target_ = nullptr;
    engine::Node* burst_ = nullptr;
    engine::Text* coinsText_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::Node* countdown_ = nullptr;
    std::shared_ptr<engine::Timeline> dieFaceTimeline_;
    std::shared_ptr<engine::Timeline> dieAreaTimeline_;
    std::shared_ptr<engine::Timeline> lowerTimeline_;
};
