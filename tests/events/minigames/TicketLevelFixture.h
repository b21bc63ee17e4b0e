#pragma once

// Won tile levels that bring a mini-game's tickets: a two-tile board whose tiles carry them,
// cleared by two taps, up to its win popup.

#include "board/BoardFixture.h"
#include "board/LayerLevelHud.h"
#include "board/LayerLevelWin.h"
#include "board/LayerMahjongBoard.h"
#include "board/NodeMahjongTile.h"

#include <array>
#include <string>

class TicketLevelFixture : public BoardFixture {
protected:
    // Wins the level and gives whether its win popup showed the line named line; the board
    // goes afterwards.
    bool winLevelWith(TicketEvent event, int first, int second, const std::string& line) {
        LayerMahjongBoard* board = startSaved(20, {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}});
        setFaces(board, {7, 7});
        dynamic_cast<NodeFaceTile&>(*board->getTiles()[0]).setTickets(event, first);
        dynamic_cast<NodeFaceTile&>(*board->getTiles()[1]).setTickets(event, second);
        const auto counters = board->getHud()->getEventCounterNodes();
        for (std::size_t i = 0; i < counters.size(); ++i) {
            countersShown[i] = counters[i] && counters[i]->isVisible();
        }
        harness.tap(board->getTiles()[0].get());
        harness.tap(board->getTiles()[1].get());
        LayerLevelWin* win = nullptr;
        for (int frame = 0; frame < 1200 && !win; ++frame) {
            harness.stepFrames(1);
            for (const auto& child : board->getChildren()) {
                win = win ? win : dynamic_cast<LayerLevelWin*>(child.get());
            }
        }
        EXPECT_NE(win, nullptr);
        harness.stepSeconds(2.0);
        const bool shown = win && win->getChildByName(line) != nullptr;
        board->removeFromParent();
        return shown;
    }

    // Which of the level HUD's event counters the last level showed at its start.
    std::array<bool, 5> countersShown{};
};
