#include "board/LayerPlayLevel.h"

std::array<bool, 4> LayerPlayLevel::isSelect{};
int LayerPlayLevel::videoFinalBooster = -1;
