#pragma once

// The merge mode's rows in the lower code's registries, called from the game's wiring.

void registerMergeFeature();
