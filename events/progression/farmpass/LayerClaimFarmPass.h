#pragma once

// The end-of-pass popup that claims what the finished farm pass still holds.

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

#include <memory>

class LayerClaimFarmPass : public PopupStandIn {
public:
    static std::shared_ptr<LayerClaimFarmPass> create();
    /// Arms the move to the next pass and opens the pass popup, whose closing resumes the
    /// arrival queue; this closing posts nothing.
    void close() override;
};
