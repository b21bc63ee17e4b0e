#pragma once

// The one wiring file of the game: every feature registers its rows in the lower code's
// registries (the scheduler's hooks, the level-win column's panels, the fly-credit kinds) here,
// so foundation and board never include a feature. Called by the launch and by the test harness;
// calling it again registers the same rows again.

void registerGameFeatures();
