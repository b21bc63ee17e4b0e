/*
 * Declares the rules popup, which keeps no state beyond what JigsawPopup holds for it.
 */
#pragma once

// The jigsaw's rules.

#include "events/minigames/jigsaw/JigsawPopup.h"

#include <memory>

class LayerJigsawHelp : public JigsawPopup {
public:
    static std::shared_ptr<LayerJigsawHelp> create();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
};
