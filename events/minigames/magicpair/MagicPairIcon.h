#pragma once

#include "events/minigames/NodeStagePathIcon.h"

#include <memory>

// The magic pair's home icon; a tap opens the event screen.
class MagicPairIcon : public NodeStagePathIcon {
public:
    static std::shared_ptr<MagicPairIcon> create();
    MagicPairIcon();

protected:
    void onTap() override;
};
