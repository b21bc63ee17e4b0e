#pragma once

// The game's classes keep some state in statics that live as long as the process. Each such
// class registers here how its statics start, so a test binary can give every test a fresh
// process's statics without foundation knowing the features.

/// Adds reset to those resetGameStatics runs; returns true, to initialise a file-scope constant.
bool registerStaticsReset(void (*reset)());
/// Gives every registered class's statics their starting values.
void resetGameStatics();
