#include "board/LayerLose.h"

int LayerLose::totalBubbleCount = 0;
