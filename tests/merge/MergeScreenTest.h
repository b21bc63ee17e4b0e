#pragma once

// What the merge screens' tests start from: a player at level 30 in a running season, and the
// merge layer opened on a stored board.

#include "merge/MergeRules.h"
#include "merge/SceneMerge.h"

#include "engine/KeyValueStore.h"
#include "foundation/ActivityManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>

class MergeScreenTest : public ::testing::Test {
protected:
    GameHarness harness;
    std::shared_ptr<SceneMerge> root;

    void SetUp() override {
        LevelDataManager::setLevel(30);
        storeEndTime("merge_endtime", nowSeconds() + 100000);
    }
    /// Stores the board and opens the merge layer on it, one second on.
    void openMerge(const MergeBoardItems& items = {}) {
        harness.store().setString("merge_plate", formatMergeBoard(items));
        root = SceneMerge::create();
        harness.runningScene()->addChild(root, 0, SceneMerge::kNodeName);
        harness.stepSeconds(1.0);
    }
};
