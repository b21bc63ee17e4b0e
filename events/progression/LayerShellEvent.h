#pragma once

#include "engine/Node.h"

class LayerShellEvent : public engine::Layer {
public:
    static constexpr int kRunLength = 259200;
    // -1 until first read from "shell_endTime".
    static int endTime;
    static int getLeftTime();
    static void resetData();
};
