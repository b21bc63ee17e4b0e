#pragma once

// The numbers of the build screens apart from their nodes: where the ready items sit in their
// row, the reward popup's count-up and the overview's scaling while it scrolls.

#include <string>

/// The x of ready item j of count in the build screen's row: 0 alone, -100 and 100 for two,
/// otherwise 150 apart from -140.
constexpr float mergeReadyItemX(int j, int count) {
    if (count == 1) {
        return 0.0f;
    }
    if (count == 2) {
        return j == 0 ? -100.0f : 100.0f;
    }
    return -140.0f + 150.0f * static_cast<float>(j);
}

/// The reward popup counts up in this many steps, one a frame.
constexpr int kMergeCountUpSteps = 120;

/// The coin text after count-up step n (1..120) of coins: a rolling figure below the share
/// reached so far, and the coins themselves with thousands separators at the last step.
std::string mergeCountUpText(int coins, int n);

/// The overview's distance between pages.
constexpr float kMergeOverviewPageWidth = 574.43f;

/// The scale of overview item k while the list stands d pages along: 1 on it, falling to 0.8
/// one page away and beyond.
constexpr float mergeOverviewItemScale(int k, float d) {
    float away = static_cast<float>(k) - d;
    away = away < 0.0f ? -away : away;
    return away <= 1.0f ? 0.8f + 0.2f * (1.0f - away) : 0.8f;
}
