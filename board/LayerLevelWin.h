#pragma once

// The level-win popup the cleared board opens.

#include "engine/Node.h"

#include <memory>

class LayerLevelWin : public engine::Layer {
public:
    static std::shared_ptr<LayerLevelWin> create();
    void refreshView() { ++refreshCount; }
    int getRefreshCount() const { return refreshCount; }

    // "last_win_time" as the launch found it.
    static int lastWinTime;

private:
    int refreshCount = 0;
};
