#pragma once

// The build area of the home scene; its whole state is the config string "build_config".

#include "engine/Node.h"

#include <cstddef>

class LayerBuild : public engine::Layer {
public:
    static constexpr std::size_t kConfigCount = 37;

    static bool isBuildGuideShown();
    static void setBuildGuideShown();
    static bool isButtonGuideShown();
    static void setButtonGuideShown();
};
