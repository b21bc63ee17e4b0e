#pragma once

// The merge mode's rows in the registries of the lower code (the goods it flies), called once
// from the game's wiring.

/// The fly-credit kind of merge chests (kind 0) in flight: the store's coin chest and the chests
/// made from tickets.
inline constexpr const char* kMergeChestFlyKind = "merge_chest";

void registerMergeFeature();
