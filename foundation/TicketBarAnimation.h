#pragma once

// The ticket bar of a dice event's level-win panel: a count label ("n/12"), a bar and a marker
// riding along it show the share of the next dozen tickets. A change counts the label up and fills
// the bar in one second after the panel has slid in, wrapping through a full bar when the tickets
// pass a dozen, then runs the caller's settle step.

#include "engine/Geometry.h"

#include <functional>

namespace engine {
class LoadingBar;
class Node;
class Text;
} // namespace engine

class TicketBarAnimation {
public:
    static constexpr int kTicketsPerRound = 12;
    static constexpr float kTrackWidth = 222.0f;
    static constexpr int kCountSteps = 20;

    TicketBarAnimation(engine::LoadingBar* bar, engine::Node* marker, engine::Text* label);

    /// The share of the next dozen, in percent.
    static float percentOf(int tickets);
    /// Shows a count at once.
    void show(int tickets) const;
    /// Animates from one count to another; equal shares move nothing and settle is not run.
    /// Answers whether anything moves.
    bool animate(int from, int to, const std::function<void()>& settle) const;

private:
    void countUp(float from, float to) const;
    engine::Vec2 markerAt(float percent) const;

    engine::LoadingBar* bar_;
    engine::Node* marker_;
    engine::Text* label_;
};
