#pragma once

// The popup of a level given up after play had begun: it takes one life, reports how much of the
// board was left, shows the coins won in the level and offers home or a retry.

#include "foundation/PopupBase.h"

#include <memory>
#include <string>

class LayerLose : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerLose";
    static constexpr int kOpenEnd = 20;
    static constexpr int kCloseStart = 80;
    static constexpr int kCloseEnd = 100;

    /// The tile count of the level's deal.
    static int totalBubbleCount;

    /// The tenths of the deal still on the board, 0 to 10; 0 without a deal.
    static int leftShareTenths(int tilesLeft, int totalTiles);

    static std::shared_ptr<LayerLose> create();
    /// Takes the life as it builds.
    bool init();
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void sendLeftTilesEvent() const;

    engine::Text* totalText_ = nullptr;
    engine::Text* matchCoinsText_ = nullptr;
    engine::Text* extraCoinsText_ = nullptr;
    // Home was chosen: the popup waits for the scene to change.
    bool leaving_ = false;
};
