#pragma once

// The magic pair's rows in the registries of the lower code (the scheduler's hooks, the
// level-win column, the goods it flies or keeps), called once from the game's wiring.

void registerMagicPairFeature();
