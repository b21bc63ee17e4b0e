#pragma once

// What every popup shares: its layout placed 80 points higher on a tall screen with its timeline
// running on it, the dim layer that keeps touches from the screen below, the buttons' press
// look, and closing (the close sound, the closing frames, removal a third of a second later).
// Once closing has begun the popup's buttons act no more, so a second tap cannot act twice.
//
// A popup derives from PopupBase, plays kOpenSound as it is created, calls openLayout, bindButton
// for its buttons and closePopup from its onButtonTouch.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Timeline;
}

/// The press look of the game's buttons: scale 0.9 and grey 180 while pressed, scale 1 and white
/// on release or cancel.
void applyButtonPressLook(engine::Node* button, engine::TouchEventType type);

class PopupBase : public engine::Layer {
public:
    static constexpr float kTallScreenOffset = 80.0f;
    static constexpr std::uint8_t kDimOpacity = 200;
    static constexpr float kRemoveDelay = 1.0f / 3.0f;
    static constexpr const char* kOpenSound = "qx_sup_printer";
    static constexpr const char* kCloseSound = "qx_win_traverse";
    static constexpr const char* kClickSound = "qx_pol_moment";

    /// The layout's root, or null when it could not be loaded.
    engine::Node* getRoot() const { return root_; }
    /// The layout's timeline, or null.
    engine::Timeline* getTimeline() const { return timeline_.get(); }
    bool isClosing() const { return closing_; }

    /// A popup of the arrival queue that goes without its own close (a delivery removing it from
    /// the running scene) still posts "check_show_layer".
    void onCleanup() override;

    /// Every phase of a bound button, after its press look; not called once closing has begun.
    virtual void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

protected:
    /// Adds the layout at y 80 on a tall screen (else 0) and runs its timeline on it, standing.
    engine::Node* openLayout(const std::string& path);
    /// Plays frames start..end of the timeline once.
    void playFrames(int start, int end);
    /// A black layer of alpha opacity (200 unless given) the size of host, below host's other
    /// children, that swallows every touch reaching it. Null when host is null.
    engine::Node* addDimLayer(engine::Node* host, std::uint8_t opacity = kDimOpacity);
    /// openLayout with a dim layer under its "bg" child and its frames 0..openEnd playing; gives
    /// the layout's "panel" child, null when the layout or its panel is missing.
    engine::Node* openDimmedPanel(const std::string& path, int openEnd,
                                  std::uint8_t dimOpacity = kDimOpacity);
    /// Gives a button the press look and this popup's onButtonTouch; a node that is not a
    /// widget (or null) is skipped.
    void bindButton(engine::Node* button);
    /// Plays the close sound (unless told not to) and frames start..end, and removes the popup
    /// removeDelay later. Only the first call does anything; it returns whether it did.
    bool closePopup(int start, int end, bool withSound = true, float removeDelay = kRemoveDelay);
    /// closePopup, with "check_show_layer" posted as the popup goes, so that the home scene's
    /// arrival queue takes its next step.
    bool closeResumingQueue(int start, int end, bool withSound = true,
                            float removeDelay = kRemoveDelay);
    /// Language column 0 shows the drawn title picture, every other language the title text; a
    /// layout without the picture keeps the text.
    static void showTitleForLanguage(engine::Node* picture, engine::Node* text);
    /// Marks the popup as one the arrival queue waits for (see onCleanup).
    void resumeQueueWhenRemoved() { resumesQueue_ = true; }

private:
    engine::Node* root_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    bool closing_ = false;
    bool resumesQueue_ = false;
};
