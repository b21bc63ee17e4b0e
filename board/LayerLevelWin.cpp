#include "board/LayerLevelWin.h"

int LayerLevelWin::lastWinTime = 0;

std::shared_ptr<LayerLevelWin> LayerLevelWin::create() {
    return std::make_shared<LayerLevelWin>();
}
