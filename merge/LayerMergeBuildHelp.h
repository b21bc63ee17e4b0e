#pragma once

// The build screen's help text.

#include "merge/MergePopup.h"

#include <memory>

class LayerMergeBuildHelp : public MergePopup {
public:
    static constexpr const char* kNodeName = "LayerMergeBuildHelp";

    /// Null when its layout is missing.
    static std::shared_ptr<LayerMergeBuildHelp> create();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

private:
    bool init();
};
