#pragma once

// What the board suites share: a fresh game with the level-1 guide seen, the board statics
// cleared, and boards started from saved places so a test chooses its tiles.

#include "board/BoardRules.h"
#include "board/LayerLevelHud.h"
#include "board/LayerLevelWin.h"
#include "board/LayerMahjongBoard.h"
#include "board/LayerPlayLevel.h"
#include "foundation/ItemQuest.h"
#include "foundation/LevelDataManager.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        LayerPlayLevel::isSelect = {};
        LayerPlayLevel::videoFinalBooster = -1;
        LayerMahjongBoard::saveData.clear();
        LayerMahjongBoard::configs.clear();
        // The level-1 guide was seen: these boards are played by plain taps.
        harness.store().setString("mahjong_config", "1*0*0*0*0*0*0*0*0");
        LayerLevelHud::coinsCount = 0;
        ItemQuest::tempCount = 0;
    }

    // Stores a board of those places at level, loads it as a level start does and starts it.
    LayerMahjongBoard* startSaved(int level, const std::vector<MahjongData>& places, int coins = 0,
                                  int quest = 0) {
        LevelDataManager::setLevel(level);
        std::vector<BoardTile> records;
        for (const MahjongData& place : places) {
            records.push_back(boardTileOf(place));
        }
        harness.store().setString("mahjong_level_data",
                                  saveBoardText(level, coins, quest, records));
        EXPECT_TRUE(LayerMahjongBoard::loadSavedBoard());
        return start();
    }

    // Starts a board and lets its intro open it.
    LayerMahjongBoard* start() {
        auto board = LayerMahjongBoard::create();
        harness.runningScene()->addChild(board);
        harness.stepSeconds(1.0);
        return board.get();
    }

    // A two-tile level won by two taps: its win popup (the board left in place), or null when none
    // came up.
    LayerLevelWin* winTwoTileLevel(int level) {
        LayerMahjongBoard* board = startSaved(level, {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}});
        setFaces(board, {7, 7});
        harness.tap(board->getTiles()[0].get());
        harness.tap(board->getTiles()[1].get());
        for (int frame = 0; frame < 600; ++frame) {
            harness.stepFrames(1);
            for (const auto& child : board->getChildren()) {
                if (auto* win = dynamic_cast<LayerLevelWin*>(child.get())) {
                    return win;
                }
            }
        }
        return nullptr;
    }

    static void setFaces(LayerMahjongBoard* board, const std::vector<int>& faces) {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            board->getTiles()[i]->setFace(faces[i]);
        }
    }

    int soundCount(const std::string& name) const {
        const auto sounds = harness.soundsPlayed();
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](const auto& s) {
            return s.find(name) != std::string::npos;
        }));
    }

    GameHarness harness;
};
