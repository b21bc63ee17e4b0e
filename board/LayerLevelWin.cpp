#include "board/LayerLevelWin.h"

std::shared_ptr<LayerLevelWin> LayerLevelWin::create() {
    return std::make_shared<LayerLevelWin>();
}
