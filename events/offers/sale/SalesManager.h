#pragma once

// The rotating thirty-minute sale: when a run starts, which of the five one-offer popups it
// shows, and its once-per-run opening from the arrival queue.

#include "events/offers/sale/LayerSaleOffers.h"

#include <array>

// --- rules -----------------------------------------------------------------------------------

inline constexpr int kSaleMinLevel = 19;
inline constexpr int kSaleRunSeconds = 1800;
inline constexpr int kSaleRestSeconds = 86400;
/// Kind 0's show counter takes part in the choice as at most this.
inline constexpr int kSaleKindZeroCap = 10000000;

/// A new run is due: from level 19, when none ever ran, the rest after the last run is over, or
/// the stored end lies more than a run ahead (the clock was set back).
bool isSaleDue(int level, int end, int now);
/// The least-shown kind, ties to the lowest.
int chooseSaleKind(const std::array<int, kSalesTypeCount>& showCounts);

// --- state -----------------------------------------------------------------------------------

class SalesManager {
public:
    static constexpr const char* kEndKey = "sales_endtime";
    static constexpr const char* kTypeKey = "sales_type";
    static constexpr const char* kShownKey = "sales_canshow";
    static constexpr const char* kShowTimesKey = "sales_show_times";

    /// Starts a run of the least-shown kind now.
    static void startNewSale();
    /// Starts a run when one is due; true when it did.
    static bool startIfDue();
    /// Seconds left of the running sale (1..1800), else -1.
    static int getLeftTime();
    /// Running and not opened by itself yet.
    static bool shouldAutoShow();
    /// Marks the run's popup shown and opens it.
    static void show();
    /// Opens the popup of the stored kind; a kind outside 0..4 opens nothing.
    static void openSaleLayer();
    /// The stored kind as it stands (it may be outside 0..4).
    static int getSaleType();
    static int getShowCount(ESalesType kind);
    static void countShow(ESalesType kind);
};
