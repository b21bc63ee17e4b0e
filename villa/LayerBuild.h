#pragma once

// The build area of the home scene; its whole state is the config string "build_config".

#include "engine/Node.h"

#include <array>
#include <cstddef>
#include <memory>

class LayerBuild : public engine::Layer {
public:
    static constexpr std::size_t kConfigCount = 37;

    static bool isBuildGuideShown();
    static void setBuildGuideShown();
    static bool isButtonGuideShown();
    static void setButtonGuideShown();

    static constexpr const char* kNodeName = "LayerBuild";
    /// Items per area.
    static constexpr std::array<int, 2> itemCouns{19, 15};
    static constexpr int kAreaZeroCost = 3;
    static constexpr int kAreaOneCost = 6;
    /// How many unbuilt items of the current area the star balance pays for, taken greedily in
    /// item order (a dear item is skipped and the next tried).
    static int getAffordableCount();
    /// The build-button guide is due: not shown yet and two or more items payable now.
    static bool shouldShowButtonGuide();

    static std::shared_ptr<LayerBuild> create();
    void showBuildUi();
    void hideBuildUi();
    bool isBuildUiShown() const { return buildUiShown_; }

private:
    bool buildUiShown_ = false;
};
