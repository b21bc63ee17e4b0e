/*
 * Drives the settings popup through its buttons and checks what reaches the store, the audio log,
 * the notification centre and the scene. Each test opens the popup with a type, home or in a
 * level, then taps widgets found by name and reads back marks, badge or newly opened layers. The
 * switches share the stored "asound" and "amusic" values with the static sound and music
 * functions, and the static musicId links the music switch to the loop started by
 * playBackgroundMusic. Type, musicId and the ticket counters are static, so they are put back
 * between tests or table rows.
 */
#include "scenes/LayerSetting.h"

#include "support/GameHarness.h"

#include "engine/AudioEngine.h"
#include "engine/NotificationCenter.h"
#include "events/minigames/magicpair/ItemMagicPairTicket.h"
#include "events/minigames/monkeyrun/ItemMonkeyRunTicket.h"
#include "foundation/ItemQuest.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "merge/NodeMergeTicketCounter.h"
#include "scenes/LayerInbox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Owns one harness per test, built before SetUp runs. SetUp resets the static type and musicId,
// since a loop id left by an earlier test would make the music switch take the branch for a
// running loop.
class LayerSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadLocalization();
        LayerSetting::type = LayerSetting::kAtHome;
        LayerSetting::musicId = -1;
    }

    // Writes the static type before create, so the popup is built for that mode. The returned
    // pointer does not own the popup: it lives on as a child of the running scene, so callers may
    // not use it after removal unless they hold their own reference.
    LayerSetting* open(int type) {
        LayerSetting::type = type;
        auto popup = LayerSetting::create();
        h.runningScene()->addChild(popup, 0, LayerSetting::kNodeName);
        return popup.get();
    }

    // Counts log entries of one kind; an empty path matches entries with any path.
    long audioLogCount(const std::string& kind, const std::string& path = {}) const {
        const auto log = engine::AudioEngine::log();
        return std::count_if(log.begin(), log.end(), [&](const engine::AudioLogEntry& e) {
            return e.kind == kind && (path.empty() || e.path == path);
        });
    }

    GameHarness h;
};

TEST_F(LayerSettingTest, TheSoundSwitchStoresTheNegationAndSilencesEffects) {
    struct Case {
        int stored;
        bool onBefore;
        int storedAfterTap;
    };
    // The stored number is an off flag: 0 means on and the other values tried mean off. A tap
    // stores the logical negation, so 0 becomes 1, while 1, 2 and -1 all become 0.
    const Case cases[] = {{0, true, 1}, {1, false, 0}, {2, false, 0}, {-1, false, 0}};
    for (const Case& c : cases) {
        h.store().setInt("asound", c.stored);
        EXPECT_EQ(LayerSetting::isSoundOn(), c.onBefore) << c.stored;
        // playSound reports -1 when it starts nothing, which is how silence is told apart from a
        // played effect.
        EXPECT_EQ(playSound("qx_pol_moment") != -1, c.onBefore) << c.stored;
        LayerSetting* popup = open(LayerSetting::kAtHome);
        EXPECT_EQ(popup->getSoundOffMark()->isVisible(), !c.onBefore) << c.stored;
        h.tap(h.findDeep("btn_sound"));
        // The default -9 is none of the expected values, so a tap that stored nothing cannot pass
        // as a stored 0.
        EXPECT_EQ(h.storedInt("asound", -9), c.storedAfterTap) << c.stored;
        EXPECT_EQ(popup->getSoundOffMark()->isVisible(), c.storedAfterTap != 0) << c.stored;
        // The next row opens another popup under the same name; with this one still in the scene,
        // findDeep could return the old button.
        popup->removeFromParent();
    }
}

TEST_F(LayerSettingTest, MusicOffBeforeTheFirstLoopStopsAllAudioAndOnStartsTheLoop) {
    LayerSetting* popup = open(LayerSetting::kAtHome);
    EXPECT_FALSE(popup->getMusicOffMark()->isVisible());
    h.tap(h.findDeep("btn_music"));
    EXPECT_EQ(h.storedInt("amusic"), 1);
    // No loop was started yet and musicId is -1, so there is no single sound to stop and the
    // switch stops all audio instead.
    EXPECT_EQ(audioLogCount("stop_all"), 1);
    EXPECT_TRUE(popup->getMusicOffMark()->isVisible());
    EXPECT_EQ(LayerSetting::musicId, -1);

    h.tap(h.findDeep("btn_music"));
    EXPECT_EQ(h.storedInt("amusic"), 0);
    EXPECT_FALSE(popup->getMusicOffMark()->isVisible());
    ASSERT_NE(LayerSetting::musicId, -1);
    EXPECT_TRUE(engine::AudioEngine::isPlaying(LayerSetting::musicId));
    const auto log = engine::AudioEngine::log();
    const auto loop = std::find_if(log.begin(), log.end(), [](const engine::AudioLogEntry& e) {
        return e.path == LayerSetting::kMusicFile;
    });
    ASSERT_NE(loop, log.end());
    EXPECT_TRUE(loop->loop);

    // Off again with a loop running stops only that loop.
    const int running = LayerSetting::musicId;
    h.tap(h.findDeep("btn_music"));
    EXPECT_FALSE(engine::AudioEngine::isPlaying(running));
    // Still the one entry from the first tap: this time the loop was stopped through its own id.
    EXPECT_EQ(audioLogCount("stop_all"), 1);
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(LayerSettingTest, OneLoopAcrossScenesAndANewOneAfterItWasStopped) {
    LayerSetting::playBackgroundMusic();
    const int first = LayerSetting::musicId;
    ASSERT_GT(first, 0);
    h.stepSeconds(5);
    LayerSetting::playBackgroundMusic();
    EXPECT_EQ(LayerSetting::musicId, first);
    // The loop is logged as an "effect". The second call found the first loop still playing after
    // five seconds and left it alone, so one entry remains.
    EXPECT_EQ(audioLogCount("effect", LayerSetting::kMusicFile), 1);

    engine::AudioEngine::stopEffect(first);
    LayerSetting::playBackgroundMusic();
    // A stopped id is not reused: playBackgroundMusic notices that its remembered loop no longer
    // plays and starts another.
    EXPECT_NE(LayerSetting::musicId, first);
    EXPECT_TRUE(engine::AudioEngine::isPlaying(LayerSetting::musicId));
    EXPECT_FALSE(engine::AudioEngine::isPlaying(first));

    h.store().setInt("amusic", 1);
    engine::AudioEngine::stopEffect(LayerSetting::musicId);
    LayerSetting::playBackgroundMusic();
    // The two entries are the first start and the restart after stopEffect; the call made with
    // music off added none.
    EXPECT_EQ(audioLogCount("effect", LayerSetting::kMusicFile), 2) << "music off: no loop";
}

TEST_F(LayerSettingTest, HomeShowsTheInboxWithItsBadgeALevelTheQuitButton) {
    LayerInbox::addMail(1, 500, nowSeconds());
    LayerInbox::addMail(2, 300, nowSeconds());
    LayerSetting* home = open(LayerSetting::kAtHome);
    EXPECT_TRUE(home->getInboxButton()->isVisible());
    EXPECT_FALSE(home->getQuitButton()->isVisible());
    EXPECT_TRUE(home->getBadge()->isVisible());
    auto* badgeText = home->getBadge()->getChildByName<engine::Text>("Text");
    EXPECT_EQ(badgeText->getString(), "2");
    home->removeFromParent();

    LayerSetting* level = open(LayerSetting::kInLevel);
    EXPECT_FALSE(level->getInboxButton()->isVisible());
    EXPECT_TRUE(level->getQuitButton()->isVisible());
    level->removeFromParent();

    h.store().setString("inbox_mails", "");
    LayerInbox::loadMails();
    EXPECT_FALSE(open(LayerSetting::kAtHome)->getBadge()->isVisible()) << "no unclaimed mail";
}

TEST_F(LayerSettingTest, ClaimingInTheInboxOpenedFromHereLowersTheBadgeAtOnce) {
    LayerInbox::addMail(1, 500, nowSeconds());
    LayerInbox::addMail(2, 300, nowSeconds());
    LayerSetting* popup = open(LayerSetting::kAtHome);
    auto* badgeText = popup->getBadge()->getChildByName<engine::Text>("Text");
    // Remembers how many sounds were played so far, so that the count below looks only at those
    // from the inbox tap on.
    const long clicks = h.soundsPlayed().size();
    h.tap(h.findDeep("btn_inbox"));
    auto* inbox = h.runningScene()->getChildByName<LayerInbox>(LayerInbox::kNodeName);
    ASSERT_NE(inbox, nullptr);
    // The inbox is a sibling of the popup, not its child, so it is looked up on the running scene.
    EXPECT_EQ(inbox->getParent(), popup->getParent());
    const auto played = h.soundsPlayed();
    EXPECT_EQ(std::count(played.begin() + clicks, played.end(), "wonderful/qx_pol_moment.ogg"), 0)
        << "the inbox button plays no click";

    h.tap(inbox->getClaimButton());
    EXPECT_EQ(badgeText->getString(), "1");
    // The second mail has to be selected before it can be claimed. The badge goes from 2 to 1 with
    // the first claim and is hidden with the second; deleting a claimed mail afterwards leaves one
    // mail but nothing to claim.
    inbox->selectMail(1);
    h.tap(inbox->getClaimButton());
    EXPECT_FALSE(popup->getBadge()->isVisible());
    h.tap(inbox->getDeleteButton());
    EXPECT_EQ(LayerInbox::getMailCount(), 1);
    EXPECT_FALSE(popup->getBadge()->isVisible());
}

TEST_F(LayerSettingTest, ALanguageChangeRedrawsAndTellsTheScreens) {
    LayerSetting* popup = open(LayerSetting::kAtHome);
    int updates = 0;
    int token = 0;
    auto& notices = engine::NotificationCenter::getInstance();
    notices.addObserver(&token, "update_language", [&] { ++updates; });
    h.tap(h.findDeep("btn_language"));
    EXPECT_NE(popup->getChildByName("LayerLanguages"), nullptr);

    setLanguageIndex(getLanguageAtListPosition(3));
    // Changing the index alone is not what the test counts: the popup reacts to this notice by
    // redrawing its flag and posting "update_language" once.
    notices.post("display_changed");
    EXPECT_EQ(updates, 1);
    auto* flag = dynamic_cast<engine::Sprite*>(h.findDeep("flag"));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getSpriteFrameName(), "pumpkin/easterbunny/menu_bg13_ui_4.png");
    // A mail change takes the same path, so the observer's count rises to 2.
    notices.post("mail_changed");
    EXPECT_EQ(updates, 2);

    // Once closed it listens no more.
    popup->getChildByName("LayerLanguages")->removeFromParent();
    h.tap(h.findDeep("btn_done"));
    h.stepSeconds(0.5);
    EXPECT_EQ(h.runningScene()->getChildByName(LayerSetting::kNodeName), nullptr);
    notices.post("display_changed");
    EXPECT_EQ(updates, 2);
    notices.removeAllObservers(&token);
    EXPECT_TRUE(h.missingResources().empty());
}

} // namespace

namespace {

// Each row raises one static counter and names the layer that the quit button must open. With no
// counter raised the plain quit layer opens; a single collected ticket or tile is enough for the
// confirming one.
TEST_F(LayerSettingTest, QuitInALevelAsksToConfirmOnlyWhenSomethingWasCollected) {
    struct Case {
        const char* what;
        int* counter;
        const char* opened;
    };
    const Case cases[] = {
        {"nothing", nullptr, "LayerQuitLevel"},
        {"a magic-pair ticket", &ItemMagicPairTicket::count, "LayerConfireQuitLevel"},
        {"a monkey-run ticket", &ItemMonkeyRunTicket::count, "LayerConfireQuitLevel"},
        {"a quest tile", &ItemQuest::tempCount, "LayerConfireQuitLevel"},
        {"a merge ticket", &NodeMergeTicketCounter::count, "LayerConfireQuitLevel"},
    };
    for (const Case& c : cases) {
        if (c.counter) {
            *c.counter = 1;
        }
        LayerSetting* popup = open(LayerSetting::kInLevel);
        h.tap(h.findDeep("btn_quit"));
        // Closing starts with the tap and the next layer is there at once, while the popup itself
        // leaves the scene only after its closing time, checked half a second later.
        EXPECT_TRUE(popup->isClosing()) << c.what;
        EXPECT_NE(h.runningScene()->getChildByName(c.opened), nullptr) << c.what;
        h.stepSeconds(0.5);
        EXPECT_EQ(h.runningScene()->getChildByName(LayerSetting::kNodeName), nullptr) << c.what;
        // Four rows expect the same layer name, so a layer left behind would satisfy the next row
        // without a tap having opened it.
        h.runningScene()->removeChildByName(c.opened);
        // The counters are static and would otherwise carry over into the following rows and
        // tests.
        if (c.counter) {
            *c.counter = 0;
        }
    }
    // At home the quit button is hidden and its tag does nothing.
    open(LayerSetting::kAtHome)
        ->onButtonTouch(dynamic_cast<engine::Widget*>(h.findDeep("btn_quit")),
                        engine::TouchEventType::Ended);
    EXPECT_EQ(h.runningScene()->getChildByName("LayerQuitLevel"), nullptr);
}

} // namespace
