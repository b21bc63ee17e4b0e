#pragma once

// What the merge screens' tests start from: a player at level 30 in a running season, and the
// merge layer opened on a stored board.

#include "merge/LayerMergeBoard.h"
#include "merge/MergeRules.h"
#include "merge/NodeMergeCell.h"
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
    /// How many cells of the open board hold the item.
    int onBoard(MergeItem item) const {
        int n = 0;
        for (int i = 0; i < kMergeCellCount; ++i) {
            const NodeMergeCell* c = root->board->cellAt(i % kMergeColumns, i / kMergeColumns);
            n += c->type == item.type && c->level == item.level ? 1 : 0;
        }
        return n;
    }
};
