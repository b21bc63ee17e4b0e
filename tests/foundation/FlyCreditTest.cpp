#include "foundation/FlyCredit.h"

#include "engine/Diagnostics.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kTicketsPending = "test_tickets_pending";

int ticketsPaid = 0;

void payTickets(int n) {
    ticketsPaid += n;
}

// Goods of a kind nothing registered yet (a feature left out of the wiring) must wait in the
// store, reported, until a launch that knows the kind pays them, and then only once.
TEST(FlyCreditTest, AnUnregisteredKindWaitsPendingUntilItsKindIsRegistered) {
    GameHarness h;
    ticketsPaid = 0;
    ASSERT_FALSE(FlyCredit::isRegistered(kTicketsPending));
    auto early = FlyCredit::create(kTicketsPending, 5);
    early->payRest();
    EXPECT_EQ(h.storedInt(kTicketsPending), 5);
    EXPECT_TRUE(engine::Diagnostics::has("fly credit", kTicketsPending));
    FlyCredit::payAllPending();
    EXPECT_EQ(h.storedInt(kTicketsPending), 5);

    FlyCredit::registerKind(kTicketsPending, [](int) { ADD_FAILURE() << "replaced pay ran"; });
    FlyCredit::registerKind(kTicketsPending, payTickets);
    FlyCredit::payAllPending();
    FlyCredit::payAllPending();
    EXPECT_EQ(ticketsPaid, 5);
    EXPECT_EQ(h.storedInt(kTicketsPending), 0);

    // A registered kind's fly pays through the kind's function; a live one is never paid twice.
    auto fly = FlyCredit::create(kTicketsPending, 7);
    fly->payShare(3);
    FlyCredit::payAllPending();
    EXPECT_EQ(ticketsPaid, 8);
    fly->payRest();
    EXPECT_EQ(ticketsPaid, 12);
    EXPECT_EQ(h.storedInt(kTicketsPending), 0);

    FlyCredit::registerKind(kTicketsPending, nullptr);
    EXPECT_FALSE(FlyCredit::isRegistered(kTicketsPending));
}

} // namespace
