#pragma once

// The memory card board of one magic pair stage: face-down cards in the stage layout's slots,
// turned two at a time; a pair flies off, a mismatch turns back and costs a move. A cleared
// board wins the stage; out of moves, three more can be bought or the board given up. The
// reveal booster turns up one pair for free. Nothing of the board is stored but a won stage.

#include "events/minigames/magicpair/MagicPairBoardModel.h"
#include "foundation/PopupBase.h"

#include <memory>
#include <vector>

namespace engine {
class Text;
} // namespace engine

class NodeMagicPairCard;

class LayerMagicPairGame : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kGiveUpTag = 1;
    static constexpr int kBuyMovesTag = 2;
    static constexpr int kRevealTag = 3;
    static constexpr int kShopTag = 4;
    static constexpr int kBuyMovesPrice = 5000;
    static constexpr int kBoughtMoves = 3;
    static constexpr int kRevealPrice = 3000;
    static constexpr float kCompareDelay = 0.65f;
    static constexpr float kClearDelay = 0.75f;
    static constexpr float kMatchDelay = 1.433f;

    /// Reveal boosters owned ("magic_booster_count", 2 at first).
    static int getBoosterCount();
    /// The moves of the current stage: 5, 7, 8, 8, 10, 10, 12, 12; 5 outside 1..8.
    static int getInitialMoves();

    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    void refreshView();
    void onCardTapped(NodeMagicPairCard* card);
    void compareCards(bool chargeMove);
    void useRevealBooster();

    const MagicPairBoardModel& model() const { return model_; }
    const std::vector<std::shared_ptr<NodeMagicPairCard>>& getCards() const { return cards_; }
    engine::Node* getGiveUpPanel() const { return giveUp_; }
    engine::Node* getBuyMovesPanel() const { return buyMoves_; }
    engine::Widget* getRevealButton() const { return reveal_; }
    engine::Node* getBanner() const { return banner_; }
    engine::Text* getMovesText() const { return movesText_; }
    engine::Node* getStage() const { return stage_; }
    bool arePanelsShown() const { return panelsShown_; }

private:
    void build();
    void bindWidgets(engine::Node* root);
    void deal();
    void leaveForScreen(bool refund);
    void endMatch(int a, int b);
    void showWin();
    void slidePanels(bool in);
    void openShop();
    void buyMoves();
    void tapReveal();
    void turnUp(int index);

    MagicPairBoardModel model_;
    std::vector<std::shared_ptr<NodeMagicPairCard>> cards_;
    engine::Node* stage_ = nullptr;
    engine::Node* giveUp_ = nullptr;
    engine::Node* buyMoves_ = nullptr;
    engine::Widget* reveal_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Node* price_ = nullptr;
    engine::Node* banner_ = nullptr;
    engine::Text* movesText_ = nullptr;
    bool built_ = false;
    bool panelsShown_ = false;
    bool won_ = false;
};
