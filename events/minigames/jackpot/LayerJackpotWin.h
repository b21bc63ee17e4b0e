#pragma once

// The jackpot's panel in the level-win popup's column: the tickets as a count over five, the bar
// filling from the old count to the new one in two seconds, and the closing step that turns five
// tickets into a free drop.

#include "engine/Node.h"

#include <memory>

namespace engine {
class LoadingBar;
class Text;
} // namespace engine

class LayerJackpotWin : public engine::Layer {
public:
    static constexpr const char* kNodeName = "LayerJackpotWin";
    static constexpr float kTrackWidth = 222.0f;

    /// For a won level while the jackpot runs: adds the level's ticket, then the panel at place
    /// in the column with its closing step scheduled; null while the jackpot does not run.
    static std::shared_ptr<engine::Node> create(int stars, int place);
    static std::shared_ptr<LayerJackpotWin> createWidget();
    /// Seconds from the panel's creation to its closing step at place.
    static float closingDelay(int place);

    bool init();
    void applyLanguage();
    /// Fills the bar by dt * 0.5 of a ticket, up to one.
    void update(float dt) override;
    /// Five tickets become a free drop (the badge shows it at once); fewer do nothing.
    void closingStep();

    float getProgress() const { return progress_; }
    engine::Text* getTicketText() const { return ticketText_; }
    engine::LoadingBar* getBar() const { return bar_; }
    engine::Node* getMarker() const { return marker_; }
    engine::Node* getBadge() const { return badge_; }
    engine::Text* getBadgeText() const { return badgeText_; }

private:
    void show(float progress);

    engine::Text* titleText_ = nullptr;
    engine::Text* ticketText_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeText_ = nullptr;
    float progress_ = 0.0f;
    int startCount_ = 0;
};
