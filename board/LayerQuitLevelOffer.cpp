#include "board/LayerQuitLevelOffer.h"

bool LayerQuitLevelOffer::hasShowAdd3 = false;
