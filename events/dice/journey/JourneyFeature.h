#pragma once

// The journey's rows in the registries of the lower code (the scheduler's hooks; later its
// level-win panel and the goods it flies), called once from the game's wiring.

void registerJourneyFeature();
