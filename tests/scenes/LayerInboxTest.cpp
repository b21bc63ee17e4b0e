/*
 * Drives the inbox through three places that must agree: the static mail list, its text under
 * "inbox_mails" and the popup that shows it. A mail is four fields joined by asterisks: rank,
 * coins, claimed flag and time in seconds. Tests either add mails, which also writes the text, or
 * store a text and load it, which parses it and drops claimed mails that are too old. Tests that
 * open the popup fill the list first, then tap its buttons and compare rows, list and store. A
 * restart is played by reopening the store and loading again.
 */
#include "scenes/LayerInbox.h"

#include "support/GameHarness.h"

#include "engine/NotificationCenter.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// One second short of 31 days, since 31 * 86400 = 2678400. A claimed mail of exactly this age is
// kept; one second more drops it.
constexpr int kMonth = 2678399;

class LayerInboxTest : public ::testing::Test {
protected:
    void SetUp() override { loadLocalization(); }

    // The load has to follow the write: it parses the text and drops expired mails before a test
    // reads the list.
    void store(const std::string& text) {
        h.store().setString("inbox_mails", text);
        LayerInbox::loadMails();
    }

    // The scene holds the popup after addChild, so the returned raw pointer stays good when the
    // local one goes out of scope, but only until the popup leaves the scene.
    LayerInbox* openInbox() {
        auto popup = LayerInbox::create();
        h.runningScene()->addChild(popup, 0, LayerInbox::kNodeName);
        return popup.get();
    }

    GameHarness h;
};

TEST_F(LayerInboxTest, MailsRoundTripThroughTheStoreAcrossARestart) {
    EXPECT_EQ(LayerInbox::getMailCount(), 0);
    EXPECT_EQ(LayerInbox::countUnclaimedMails(), 0);
    LayerInbox::addMail(3, 500, 1000);
    LayerInbox::addMail(10, 1200, nowSeconds());
    // Both mails carry claimed flag 0, which addMail sets itself. The exact match relies on
    // nowSeconds() giving the same second here as in the call above.
    const std::string expected = "3*500*0*1000*10*1200*0*" + std::to_string(nowSeconds());
    EXPECT_EQ(h.storedString("inbox_mails"), expected);

    h.reopenStore();
    LayerInbox::loadMails();
    ASSERT_EQ(LayerInbox::getMailCount(), 2);
    EXPECT_EQ(LayerInbox::getMail(0), (MailRecord{3, 500, 0, 1000}));
    EXPECT_EQ(LayerInbox::getMail(1).coins, 1200);
    // The first mail's time, 1000, is far in the past, yet it still counts after the load because
    // it is unclaimed.
    EXPECT_EQ(LayerInbox::countUnclaimedMails(), 2);
    // An index below zero, one past the end or far beyond it yields a default record instead of
    // reading outside the list.
    for (int outside : {-1, 2, 1 << 30}) {
        EXPECT_EQ(LayerInbox::getMail(outside), MailRecord{}) << outside;
    }
}

TEST_F(LayerInboxTest, MalformedStoredTextsKeepEveryWellFormedMailAndNeverCrash) {
    struct Case {
        std::string text;
        std::vector<MailRecord> mails;
    };
    // Fields are taken in groups of four, and a bad group is dropped whole without shifting the
    // next one. Two leading asterisks therefore make the first group "", "", 1, 500, which is
    // malformed, and leave only 0 and 100, too few for a mail. Numbers must be plain decimals that
    // fit an int: "+5", "0x10", "3 00" and 99999999999 all lose their mail, while a negative rank,
    // zero coins and INT_MIN as the time are accepted.
    const Case cases[] = {
        {"", {}},
        {"garbage", {}},
        {"1*500*0", {}},
        {"1*500*0*100*9*9*9", {{1, 500, 0, 100}}}, // seven fields: the last three are ignored
        {"1*500*0*100*", {{1, 500, 0, 100}}},
        {"1*500*7*100", {{1, 500, 1, 100}}}, // any claimed flag but 0 is claimed
        {"1*500*0*100*x*300*0*100*2*300*0*100", {{1, 500, 0, 100}, {2, 300, 0, 100}}},
        {"1*500*0*100*2*3 00*0*100*4*50*0*100", {{1, 500, 0, 100}, {4, 50, 0, 100}}},
        {"1*-500*0*100*2*300*0*100", {{2, 300, 0, 100}}}, // negative coins would spend
        {"1*99999999999*0*100*2*300*0*100", {{2, 300, 0, 100}}},
        {"**1*500*0*100", {}},
        {"1*500*0*100**2*300*0", {{1, 500, 0, 100}}},
        {"1*+5*0*100*2*0x10*0*100", {}},
        {"-3*0*0*-2147483648", {{-3, 0, 0, INT_MIN}}},
        {std::string(5000, '*'), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayerInbox::parseMails(c.text), c.mails) << c.text;
    }
    // Unclaimed mails of any age stay, so the stored ones above load as parsed.
    store("1*500*0*100*x*300*0*100*2*300*0*100");
    EXPECT_EQ(LayerInbox::getMailCount(), 2);
    // Dropping the "x" mail must leave a trace in the diagnostics, so that a damaged store is not
    // passed over silently.
    EXPECT_FALSE(h.diagnostics().empty());
    LayerInbox* popup = openInbox();
    EXPECT_EQ(popup->getRows().size(), 2u);
}

TEST_F(LayerInboxTest, ClaimedMailsExpireAfterAMonthUnclaimedNever) {
    const int now = nowSeconds();
    struct Case {
        int claimed;
        int age;
        bool kept;
    };
    // The limit applies to claimed mails alone and is inclusive. An age of -86400 means a time one
    // day in the future, as after a clock change, and such a mail stays.
    const Case cases[] = {{1, kMonth + 1, false}, {1, kMonth, true}, {0, kMonth + 1, true},
                          {0, 400 * 86400, true}, {1, -86400, true}, {1, 0, true}};
    for (const Case& c : cases) {
        store("1*500*" + std::to_string(c.claimed) + "*" + std::to_string(now - c.age));
        EXPECT_EQ(LayerInbox::getMailCount(), c.kept ? 1 : 0) << c.claimed << " " << c.age;
    }
    // A time far in the past does not overflow the age.
    store("1*500*1*2147483647*2*300*1*-2147483648");
    // The first mail lies in the future and stays. For the second, now minus INT_MIN is more than
    // an int can hold, so the age needs a wider type; wrapped to a negative number it would look
    // new and the count would be 2.
    EXPECT_EQ(LayerInbox::getMailCount(), 1);
}

TEST_F(LayerInboxTest, ClaimingPaysOnceAndStaysClaimedAcrossARestart) {
    LayerInbox::addMail(2, 1500, nowSeconds() - 3 * 86400);
    LayerInbox::addMail(5, 700, nowSeconds());
    const int coins = ItemCoins::getCoins();
    int changes = 0;
    int token = 0;
    // The address of token serves as the observer's key, so the same address must be passed when
    // the observer is removed.
    engine::NotificationCenter::getInstance().addObserver(&token, "mail_changed",
                                                          [&] { ++changes; });
    LayerInbox* popup = openInbox();
    ASSERT_EQ(popup->getRows().size(), 2u);
    EXPECT_EQ(popup->getRows()[0]->getAgeText()->getString(), "3D");
    EXPECT_TRUE(popup->getClaimButton()->isVisible());
    EXPECT_FALSE(popup->getDeleteButton()->isVisible());

    h.tap(popup->getClaimButton());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(popup->getClaimButton()->isVisible());
    EXPECT_TRUE(popup->getDeleteButton()->isVisible());
    // The nine characters are rank 2, 1500 coins and claimed flag 1 with their asterisks. The text
    // is checked before any time is stepped, so the claim is written before the coins arrive.
    EXPECT_EQ(h.storedString("inbox_mails").substr(0, 9), "2*1500*1*");
    h.tap(popup->getClaimButton()); // hidden now: nothing
    // Gives the coins time to land; the total then shows 1500 paid once despite the two taps.
    h.stepSeconds(3);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 1500);
    EXPECT_EQ(popup->getRows()[0]->getClaimedMark()->isVisible(), true);

    // The second claim is durable with its coins at once: a process killed mid-fly finds the
    // mail claimed and the coins pending for the launch to pay.
    popup->selectMail(1);
    h.tap(popup->getClaimButton());
    h.reopenStore();
    LayerInbox::loadMails();
    EXPECT_EQ(LayerInbox::countUnclaimedMails(), 0);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 700);
    // In the running game the flight still ends and pays the 700 itself. The pending amount must
    // drop to 0 with that payment, or the next launch would pay it again.
    h.stepSeconds(3);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 1500 + 700);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0);
    // The observer captures a local by reference, and the notification center is a shared
    // instance, so it has to go before the test returns.
    engine::NotificationCenter::getInstance().removeAllObservers(&token);
}

TEST_F(LayerInboxTest, DeletingMovesTheSelectionToTheLastMailAndEmptiesTheList) {
    // All three mails are claimed, since the delete button is hidden for an unclaimed one, and
    // recent, so that the load does not drop them.
    store("1*100*1*" + std::to_string(nowSeconds()) + "*2*200*1*" + std::to_string(nowSeconds()) +
          "*3*300*1*" + std::to_string(nowSeconds()));
    LayerInbox* popup = openInbox();
    EXPECT_FALSE(popup->getEmptyText()->isVisible());
    popup->selectMail(2);
    EXPECT_TRUE(popup->getRows()[2]->getHighlight()->isVisible());
    EXPECT_FALSE(popup->getRows()[0]->getHighlight()->isVisible());
    EXPECT_NE(popup->getDetailText()->getString().find("3th"), std::string::npos);

    h.tap(popup->getDeleteButton());
    // Index 2 no longer exists after the delete, so the selection falls to 1, now the last. Two
    // more deletes take it to 0 and then to -1, which stands for no selection.
    EXPECT_EQ(popup->getSelected(), 1);
    EXPECT_EQ(popup->getRows().size(), 2u);
    EXPECT_EQ(LayerInbox::getMail(1).rank, 2);
    h.tap(popup->getDeleteButton());
    h.tap(popup->getDeleteButton());
    EXPECT_EQ(popup->getSelected(), -1);
    EXPECT_EQ(LayerInbox::getMailCount(), 0);
    EXPECT_TRUE(popup->getEmptyText()->isVisible());
    EXPECT_FALSE(popup->getMailPanel()->isVisible());
    EXPECT_EQ(h.storedString("inbox_mails", "unset"), "");
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(LayerInboxTest, RowsShowTheirMailAndSelectOnTouch) {
    LayerInbox::addMail(4, 25000, nowSeconds() - 86400);
    LayerInbox::addMail(6, 100, nowSeconds());
    // The claimed mail is appended as text because addMail creates unclaimed ones. Its load also
    // brings the two added mails back from the store.
    store(h.storedString("inbox_mails") + "*1*50*1*" + std::to_string(nowSeconds()));
    LayerInbox* popup = openInbox();
    ASSERT_EQ(popup->getRows().size(), 3u);
    const NodeInboxMail* claimed = popup->getRows()[2];
    EXPECT_TRUE(claimed->getClaimedMark()->isVisible());
    EXPECT_EQ(claimed->getRankText()->getColor(), (engine::Color3B{131, 131, 131}));
    EXPECT_EQ(popup->getRows()[0]->getRankText()->getColor(), (engine::Color3B{195, 116, 54}));
    EXPECT_EQ(popup->getRows()[0]->getAgeText()->getString(), "1D");
    EXPECT_EQ(popup->getCoinText()->getChildrenCount(), 0u);

    h.tap(h.findDeep("button"));
    EXPECT_EQ(popup->getSelected(), 0);
    // A row's button sits under the row's first child, not directly under the row.
    h.tap(popup->getRows()[1]->getChildren()[0]->getChildByName("button"));
    EXPECT_EQ(popup->getSelected(), 1);
    EXPECT_TRUE(popup->getRows()[1]->getHighlight()->isVisible());
}

// A long list in a word language, a character language and the tall script: every row shows its
// own mail in list order, its fixed labels are what a row fitted on its own shows, and a later
// row answers its own button.
TEST_F(LayerInboxTest, ALongListShowsEveryMailInOrderWithTheLabelsOfARowAlone) {
    constexpr int kMails = 40;
    for (const int language : {0, 4, 29}) {
        SCOPED_TRACE(language);
        setLanguageIndex(language);
        std::vector<MailRecord> mails;
        for (int i = 0; i < kMails; ++i) {
            // The division comes first, so mails share a day in pairs: i = 38 and i = 39 are both
            // 19 days old. That is below the 31 day limit, so the claimed mails, every third one,
            // survive the load.
            mails.push_back(
                {i + 1, 1000 * (i + 1), i % 3 == 0 ? 1 : 0, nowSeconds() - i / 2 * 86400});
        }
        store(LayerInbox::formatMails(mails));
        LayerInbox* popup = openInbox();
        // The reference row never joins a scene or gets a mail. It is created anew in each pass,
        // after the language is set, so that its labels are fitted for that language.
        const auto alone = NodeInboxMail::create();
        const auto label = [](const engine::Node* row, const char* name) {
            return row->getChildren().at(0)->getChildByName<engine::Text>(name);
        };
        // Stops here on a wrong count, because the loops below index the rows up to kMails.
        ASSERT_EQ(popup->getRows().size(), static_cast<std::size_t>(kMails));
        for (int i = 0; i < kMails; ++i) {
            SCOPED_TRACE(i);
            const NodeInboxMail* row = popup->getRows()[static_cast<std::size_t>(i)];
            EXPECT_EQ(row->getIndex(), i);
            EXPECT_EQ(row->getRankText()->getString(), std::to_string(i + 1));
            EXPECT_EQ(row->getAgeText()->getString(), std::to_string(i / 2) + "D");
            EXPECT_EQ(label(row, "mail_coins")->getString(),
                      CsvTextTable::formatThousands(1000 * (i + 1)));
            EXPECT_EQ(row->getClaimedMark()->isVisible(), i % 3 == 0);
            if (i > 0) {
                EXPECT_LT(row->getPositionY(), popup->getRows()[i - 1]->getPositionY());
            }
            // Only the fixed labels can be compared with the reference row; the other texts depend
            // on the mail. Font and both scales are included because a label can hold the right
            // words and still be fitted differently.
            for (const char* name : {"day_text", "age_label"}) {
                SCOPED_TRACE(name);
                const engine::Text* shown = label(row, name);
                const engine::Text* fitted = label(alone.get(), name);
                EXPECT_FALSE(shown->getString().empty());
                EXPECT_EQ(shown->getString(), fitted->getString());
                EXPECT_EQ(shown->getFontName(), fitted->getFontName());
                EXPECT_EQ(shown->getScaleX(), fitted->getScaleX());
                EXPECT_EQ(shown->getScaleY(), fitted->getScaleY());
            }
        }
        // A later row's own button selects it and lights only its highlight.
        ASSERT_TRUE(h.tap(popup->getRows()[2]->getChildren().at(0)->getChildByName("button")));
        EXPECT_EQ(popup->getSelected(), 2);
        for (int i = 0; i < kMails; ++i) {
            EXPECT_EQ(popup->getRows()[static_cast<std::size_t>(i)]->getHighlight()->isVisible(),
                      i == 2);
        }
        // Clears the scene for the next language, whose popup is added under the same node name.
        // The popup pointer must not be used after this.
        popup->removeFromParent();
    }
    setLanguageIndex(0);
}

} // namespace
