/*
 * Checks how the desktop part takes the place of the Java side. Messages and events sent to it are
 * kept in order, value queries are answered from a table, and the policy decides whether a message
 * is answered at once through the native callbacks. The fixture's handlers turn each callback into
 * a line of text, so a test can compare what came back and in which order. The last test runs
 * without the fixture and uses the part from two threads.
 */
#include "platform/desktop/DesktopJavaPart.h"

#include "platform/NativeCallbacks.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using platform::DesktopJavaPart;
using Record = std::vector<std::string>;

class DesktopJavaPartTest : public ::testing::Test {
protected:
    // The handlers go by position: video watched, video status, item bought, then two left empty.
    // They capture the fixture, so TearDown has to clear them.
    void SetUp() override {
        platform::setNativeCallbackHandlers({
            [this] { record.push_back("watched"); },
            [this](int status) { record.push_back("status " + std::to_string(status)); },
            [this](int product) { record.push_back("bought " + std::to_string(product)); },
            {},
            {},
        });
    }
    void TearDown() override { platform::clearNativeCallbackHandlers(); }

    DesktopJavaPart part;
    Record record;
};

TEST_F(DesktopJavaPartTest, ValueQueriesAnswerFromTheTable) {
    struct Case {
        int code;
        int expected;
    };
    // A normal screen, language 0, and -1 (a missing Java method) for anything unset.
    for (const Case& c : {Case{1, 0}, Case{3, 0}, Case{0, -1}, Case{2, -1}, Case{-1, -1}}) {
        EXPECT_EQ(part.getValue(c.code), c.expected) << c.code;
    }
    part.setValue(DesktopJavaPart::kScreenKindCode, 1);
    part.setValue(DesktopJavaPart::kLanguageCode, 7);
    // Codes outside the initial table can be set too and are then answered like the others.
    part.setValue(42, 5);
    EXPECT_EQ(part.getValue(1), 1);
    EXPECT_EQ(part.getValue(3), 7);
    EXPECT_EQ(part.getValue(42), 5);
    // Clearing removes the entry and does not bring back the initial language 0, so the answer
    // becomes -1.
    part.clearValue(DesktopJavaPart::kLanguageCode);
    EXPECT_EQ(part.getValue(3), -1);
}

TEST_F(DesktopJavaPartTest, RecordsMessagesAndEventsInOrderUntilCleared) {
    part.sendMessage(201);
    part.logEvent("a_game_install", "lang@3#screen1");
    part.sendMessage(3);
    part.logEvent("a_test_bubble", "2");
    EXPECT_EQ(part.messages(), (std::vector<int>{201, 3}));
    EXPECT_EQ(part.events(), (std::vector<DesktopJavaPart::Event>{
                                 {"a_game_install", "lang@3#screen1"}, {"a_test_bubble", "2"}}));

    part.clearRecord();
    EXPECT_TRUE(part.messages().empty());
    EXPECT_TRUE(part.events().empty());
}

TEST_F(DesktopJavaPartTest, PolicyAnswersMessages) {
    struct Case {
        bool purchases;
        bool videos;
        int message;
        Record expected;
    };
    // A purchase message is 50 plus the product: 51 buys product 1 and 96 buys product 46. 50 and
    // 97 lie just outside the range and get no answer. Message 8 asks for a video.
    const Case cases[] = {
        {true, false, 51, {"bought 1"}},
        {true, false, 96, {"bought 46"}},
        {true, false, 50, {}},
        {true, false, 97, {}},
        {true, false, 201, {}}, // the board-started message is no purchase
        {true, false, 8, {}},
        {false, true, 8, {"watched"}},
        {false, true, 51, {}},
        {false, false, 8, {}},
        {false, false, 51, {}},
    };
    for (const Case& c : cases) {
        DesktopJavaPart::Policy policy;
        policy.autoCompletePurchases = c.purchases;
        policy.autoFinishVideos = c.videos;
        part.setPolicy(policy);
        // The part and the record are shared by all cases, so both are emptied before each one.
        record.clear();
        part.clearRecord();

        part.sendMessage(c.message);
        EXPECT_EQ(record, c.expected) << c.message;
        EXPECT_EQ(part.messages(), std::vector<int>{c.message});
    }
}

TEST_F(DesktopJavaPartTest, PolicyProductRangeIsConfigurable) {
    DesktopJavaPart::Policy policy;
    policy.autoCompletePurchases = true;
    policy.firstProduct = 3;
    policy.lastProduct = 4;
    part.setPolicy(policy);
    // Messages 52 to 55 stand for products 2 to 5. Both ends of the range count, so 3 and 4 are
    // bought.
    for (int message = 52; message <= 55; ++message) {
        part.sendMessage(message);
    }
    EXPECT_EQ(record, (Record{"bought 3", "bought 4"}));
}

// These calls work without any policy and go straight to the callbacks; they leave no message in
// the record.
TEST_F(DesktopJavaPartTest, AppSideOnRequestCallsTheCallbacks) {
    part.completePurchase(7);
    part.finishVideo();
    part.reportVideoReady(true);
    part.reportVideoReady(false);
    EXPECT_EQ(record, (Record{"bought 7", "watched", "status 1", "status 0"}));
    EXPECT_TRUE(part.messages().empty());
}

TEST_F(DesktopJavaPartTest, AHandlerMayUseThePartDuringAnAutomaticCallback) {
    DesktopJavaPart::Policy policy;
    policy.autoCompletePurchases = true;
    part.setPolicy(policy);
    std::vector<int> seen;
    platform::NativeCallbackHandlers handlers;
    // Runs while sendMessage() is still on the stack and calls back into the part, so the part
    // must not hold a plain lock around the callback. That seen holds 53 shows the message is
    // recorded first.
    handlers.itemBought = [&](int) {
        seen = part.messages();
        part.logEvent("bought", "");
    };
    platform::setNativeCallbackHandlers(handlers);

    part.sendMessage(53);
    EXPECT_EQ(seen, std::vector<int>{53});
    EXPECT_EQ(part.events().size(), 1u);
}

// The app's side reports from its own thread while the engine thread sends and queries.
TEST(DesktopJavaPartThreads, TheAppSideMayRunOnAnotherThread) {
    // Two loops of 2000 rounds run side by side. Each purchase is counted twice over, once from
    // completePurchase() and once from the automatic answer to message 51, which makes 4000.
    constexpr int kCount = 2000;
    DesktopJavaPart part;
    DesktopJavaPart::Policy policy;
    policy.autoCompletePurchases = true;
    part.setPolicy(policy);
    std::atomic<int> bought{0};
    std::atomic<int> statuses{0};
    platform::NativeCallbackHandlers handlers;
    handlers.itemBought = [&](int) { bought.fetch_add(1); };
    handlers.videoStatus = [&](int) { statuses.fetch_add(1); };
    platform::setNativeCallbackHandlers(handlers);

    std::thread app([&] {
        for (int i = 0; i < kCount; ++i) {
            part.completePurchase(1);
            part.reportVideoReady(i % 2 == 0);
            part.setValue(DesktopJavaPart::kLanguageCode, i % 5);
            part.logEvent("app", std::to_string(i));
        }
    });
    int validLanguages = 0;
    for (int i = 0; i < kCount; ++i) {
        part.sendMessage(51);
        const int language = part.getValue(DesktopJavaPart::kLanguageCode);
        // The table starts with language 0, so a query that comes before the first setValue() also
        // counts as valid.
        validLanguages += language >= 0 && language < 5 ? 1 : 0;
    }
    // Joined before the handlers are cleared and the totals read: the other thread still calls
    // them, and they refer to local counters.
    app.join();
    platform::clearNativeCallbackHandlers();

    EXPECT_EQ(bought.load(), 2 * kCount);
    EXPECT_EQ(statuses.load(), kCount);
    EXPECT_EQ(validLanguages, kCount);
    EXPECT_EQ(part.messages().size(), static_cast<size_t>(kCount));
    EXPECT_EQ(part.events().size(), static_cast<size_t>(kCount));
}

} // namespace
