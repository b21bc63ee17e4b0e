#pragma once

// The rotating thirty-minute sale: which of the five one-offer popups runs and until when.

#include "events/offers/sale/LayerSaleOffers.h"

class SalesManager {
public:
    static constexpr int kRunLength = 1800;
    static constexpr int kMinLevel = 18;
    /// A new sale waits this long after the last one ended.
    static constexpr int kRestSeconds = 86399;
    static constexpr const char* kEndKey = "sales_endtime";
    static constexpr const char* kTypeKey = "sales_type";
    static constexpr const char* kShownKey = "sales_canshow";

    /// Seconds left of the running sale (1..1800), else -1.
    static int getLeftTime();
    /// The running sale's ESalesType, 0..4.
    static ESalesType getType();
    /// Above level 18, starts the next sale when none was run, the last ended more than a day
    /// ago, or the stored end lies more than a sale ahead (the clock was set back).
    static void startIfDue();
    /// Running and not opened by itself yet.
    static bool shouldAutoShow();
    /// Marks the sale shown and opens its popup.
    static void show();
    /// Opens the running sale's popup.
    static void openSale();
};
