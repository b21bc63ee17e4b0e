#pragma once

// The dream dash board, and the event's state: its keys in the store, its window and its dice
// and tickets. The state is plain static functions over the keys; no screen needs to be open.

#include "engine/Node.h"
#include "foundation/PopupStandIn.h"

class LayerDreamDash : public PopupStandIn {
public:
    static constexpr int kRunLength = 432000;
    static constexpr int kStartDice = 3;
    static constexpr int kGiftCycleSeconds = 600;
    // The event's popups open and close with this sound.
    static constexpr const char* kPopupSound = "qx_dum_train";
    // -1 until first read from "dream_endTime".
    static int endTime;
    // The next first-gift popup of the board is the purchase gift rather than the free one.
    static bool bFirstBuy;

    static int getLeftTime();
    /// New event data for a run that starts now; the guide flags and unpaid bonus stay.
    static void resetData();
    /// "dice_count", default 3.
    static int getDiceCount();
    /// Stores n as it is, without a notice (the delivery of the dice packs).
    static void setDiceCount(int n);
    /// Adds n to "dice_count" (default 3), not below 0, and posts "add_dice_num".
    static void addDice(int n);
    /// "dream_ticket", default 0.
    static int getTickets();
    /// Turns every 12 tickets into 3 dice and keeps the rest of the tickets, in one store batch.
    static void convertTickets();
    /// In the run's first 15 s, or running with exactly 12 tickets; and more than 1020 s since
    /// the last opening.
    static bool shouldAutoShow();
    /// The stage map until its guide was seen, the board after.
    static void openDreamDash();
    /// The board's opening is what the automatic opening waits from.
    void onEnter() override;
};
