#pragma once

// Opened once a run, by the first piece face rolled with the picture complete: its collect flies
// the 2000 coins the roll holds to the home scene's counter.

#include "events/minigames/jigsaw/JigsawPopup.h"

#include <memory>

class LayerJigsawConvert : public JigsawPopup {
public:
    static std::shared_ptr<LayerJigsawConvert> create();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    engine::Button* getCollectButton() const { return collect_; }

private:
    engine::Button* collect_ = nullptr;
};
