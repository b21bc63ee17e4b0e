#pragma once

// The tournament's start popup, shown once per run by the home scene's arrival queue; it marks
// the run's start as shown. Its go button opens the board.

#include "foundation/PopupBase.h"

#include <memory>

class NodeOfferCountdown;

class LayerTournamentIntro : public PopupBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kGoTag = 1;

    static std::shared_ptr<LayerTournamentIntro> create();
    LayerTournamentIntro();
    bool init();
    /// Builds the popup the first time it goes on stage.
    void onEnter() override;
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    void setUp();
    void onTick();

    bool built_ = false;
    std::shared_ptr<NodeOfferCountdown> badge_;
};
