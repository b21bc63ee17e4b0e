#pragma once

#include "foundation/PopupStandIn.h"

// The board's rules popup. It opens over the board, so its closing leaves the arrival queue alone.
class LayerMonopolyHelp : public PopupStandIn {
public:
    static constexpr const char* kNodeName = "LayerMonopolyHelp";
    void close() override;
};
