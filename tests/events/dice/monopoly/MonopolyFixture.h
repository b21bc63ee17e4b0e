#pragma once

// A running monopoly and its board opened on the running scene, its opening frames played out,
// with the helpers the board's tests share.

#include "engine/Widgets.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct MonopolyBoardFixture {
    GameHarness h;
    std::shared_ptr<LayerMonopoly> board;

    explicit MonopolyBoardFixture(const std::function<void()>& setUp) {
        LayerMonopoly::endTime = -1;
        storeEndTime("monopoly_endTime", nowSeconds() + 5000);
        setUp();
        board = std::make_shared<LayerMonopoly>();
        h.runningScene()->addChild(board, 0, LayerMonopoly::kNodeName);
        h.stepSeconds(2);
    }
    std::string text(engine::Node* holder) const {
        auto* t = holder ? dynamic_cast<engine::Text*>(holder->getChildByName("Text")) : nullptr;
        return t ? t->getString() : "<none>";
    }
    engine::Node* glow() const {
        return board->getBuildBoard() ? board->getBuildBoard()->getChildByName("glow") : nullptr;
    }
};

inline void store(int dice, int tickets, int cash, int built) {
    setStoredInt("monopoly_dice_count", dice);
    setStoredInt("monopoly_ticket", tickets);
    setStoredInt("monopoly_cash_count", cash);
    setStoredInt("monopoly_finish_count", built);
}

/// Seeds rand() so that its next `count` draws satisfy `wanted`.
inline void seedDraws(int count, const std::function<bool(const std::vector<int>&)>& wanted) {
    std::vector<int> draws(static_cast<std::size_t>(count));
    for (unsigned seed = 1; seed < 2000000; ++seed) {
        std::srand(seed);
        for (int& draw : draws) {
            draw = std::rand();
        }
        if (wanted(draws)) {
            std::srand(seed);
            return;
        }
    }
    ADD_FAILURE() << "no seed gives the draws";
}

/// Seeds rand() for a throw of the two faces.
inline void seedThrow(int left, int right) {
    seedDraws(2, [=](const std::vector<int>& d) {
        return d[0] % 6 + 1 == left && d[1] % 6 + 1 == right;
    });
}
