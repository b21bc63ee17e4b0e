#pragma once

#include "foundation/PopupStandIn.h"

#include <cstdint>

// The monopoly board. Its event state lives in statics and stored keys, so the scheduler, the
// inventory, the icon and the arrival queue read it without an open board.
class LayerMonopoly : public PopupStandIn {
public:
    static constexpr int kRunLength = 432000;
    /// The node name of the board on the home scene; one board at a time.
    static constexpr const char* kNodeName = "layerMonopoly";
    // -1 until first read from "monopoly_endTime".
    static int endTime;
    // Set by the build flow while its reward popup shows.
    static std::uint8_t isMonopoly;

    /// Seconds left while 1..432000, else -1.
    static int getLeftTime();
    /// A new round: token home, no cash, buildings or extra coins, at least 3 dice.
    static void reset();
    static int getDiceCount();
    /// Adds n to the dice, not below 0.
    static void addDice(int n);
    static int getTickets();
    /// Adds n to the tickets, without a bound.
    static void addTickets(int n);
    static int getUserPos();
    static int getCash();
    static int getBuiltCount();
    static int getExtraCoins();
    /// Every 12 stored tickets become 3 stored dice; the rest stay tickets.
    static void convertStoredTickets();
    /// In the run's first 172814 s, or running with exactly 12 tickets; and more than 720 s
    /// since the last automatic opening.
    static bool shouldAutoShow();
    static void markShown();

    LayerMonopoly();
    void addCash(int n);
    void addExtraCoins(int n);
};
