#pragma once

#include "events/minigames/NodeStagePathIcon.h"

#include <memory>

// The monkey run's home icon; a tap opens the main screen on the running scene.
class MonkeyRunIcon : public NodeStagePathIcon {
public:
    static std::shared_ptr<MonkeyRunIcon> create();
    MonkeyRunIcon();

protected:
    void onTap() override;
};
