/*
 * Opens a language picker in a test scene, taps its entries by tag and checks what a choice
 * stores, plays, shows and announces. A plain test covers the two-way table between entry tags and
 * language indices. The fixture tests then rely on that numbering, with tag 1 as the close button.
 * The fixture loads the texts before a picker exists and counts "display_changed" notifications in
 * one counter.
 */
#include "foundation/LayerLanguages.h"

#include "support/GameHarness.h"

#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

class LayerLanguagesTest : public ::testing::Test {
protected:
    // The callback captures this, so the observer is registered under the same key that TearDown
    // passes to removeAllObservers; left registered, it would write to a destroyed fixture.
    void SetUp() override {
        loadLocalization();
        engine::NotificationCenter::getInstance().addObserver(this, "display_changed",
                                                              [this] { ++changes; });
    }
    void TearDown() override { engine::NotificationCenter::getInstance().removeAllObservers(this); }

    // The scene has to own the layer by the time this returns, because the local owner goes away
    // and callers keep just the raw pointer.
    LayerLanguages* openPicker() {
        auto picker = LayerLanguages::create();
        h.runningScene()->addChild(picker, 0, "LayerLanguages");
        h.stepFrames(36);
        return picker.get();
    }

    engine::Node* entry(LayerLanguages* picker, int tag) const {
        return picker->getRoot()->getChildByName("panel")->getChildByTag(tag);
    }

    engine::Text* text(LayerLanguages* picker, const char* name) const {
        return picker->getRoot()->getChildByName("panel")->getChildByName<engine::Text>(name);
    }

    long count(const std::string& sound) const {
        const auto played = h.soundsPlayed();
        return std::count(played.begin(), played.end(), sound);
    }

    GameHarness h;
    int changes = 0;
};

// The array index is the tag minus 2: tag 13 must give languages[11], which is 21, and 21 must
// lead back to 13. Thirty distinct results show that no language has two entries.
TEST(LanguageTagTableTest, BothWays) {
    const int languages[30] = {0,  2,  1,  4,  3,  5,  6,  7,  8,  9,  10, 21, 13, 17, 22,
                               26, 20, 24, 25, 27, 14, 16, 12, 18, 11, 23, 19, 15, 28, 29};
    std::set<int> seen;
    for (int tag = 2; tag <= 31; ++tag) {
        const int language = LayerLanguages::languageOfTag(tag);
        EXPECT_EQ(language, languages[tag - 2]) << "tag " << tag;
        EXPECT_EQ(LayerLanguages::tagOfLanguage(language), tag) << "tag " << tag;
        seen.insert(language);
    }
    EXPECT_EQ(seen.size(), 30u);
    // Tag 1 sits in the same panel as the entries but is the close button, so it must not map to a
    // language.
    for (int notAnEntry : {-1, 0, 1, 32}) {
        EXPECT_EQ(LayerLanguages::languageOfTag(notAnEntry), -1) << notAnEntry;
    }
    for (int noLanguage : {-1, 30}) {
        EXPECT_EQ(LayerLanguages::tagOfLanguage(noLanguage), -1) << noLanguage;
    }
}

TEST_F(LayerLanguagesTest, OpensWithTheCurrentLanguageMarkedAndItsTexts) {
    setLanguageIndex(2);
    const long opens = count("wonderful/qx_sup_printer.ogg");
    LayerLanguages* picker = openPicker();
    EXPECT_EQ(count("wonderful/qx_sup_printer.ogg"), opens + 1);
    ASSERT_NE(picker->getSelectionMark(), nullptr);
    EXPECT_EQ(picker->getSelectionMark()->getPosition(), entry(picker, 3)->getPosition());
    EXPECT_EQ(text(picker, "title")->getString(), "Language (2)");
    EXPECT_EQ(text(picker, "choose_text")->getString(), getStringById(30));
    EXPECT_EQ(text(picker, "note_text")->getString(), getStringById(31));
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(LayerLanguagesTest, SitsEightyPointsHigherOnATallScreen) {
    setTallScreen(1);
    EXPECT_FLOAT_EQ(openPicker()->getRoot()->getPositionY(), 80.0f);
    setTallScreen(0);
}

TEST_F(LayerLanguagesTest, AChoiceStoresTheLanguageAndShowsItsTextsAtOnce) {
    struct Case {
        int tag;
        int language;
    };
    // One picker takes all four choices in turn, so each case also shows that the previous choice
    // left it open and usable. Language 29 comes last because the literal text after the loop is
    // that language's.
    const Case cases[] = {{3, 2}, {2, 0}, {7, 5}, {31, 29}};
    LayerLanguages* picker = openPicker();
    for (const Case& c : cases) {
        changes = 0;
        const long clicks = count("wonderful/qx_pol_moment.ogg");
        ASSERT_TRUE(h.tap(entry(picker, c.tag))) << c.tag;
        EXPECT_EQ(h.storedInt("display_index", -1), c.language) << c.tag;
        EXPECT_EQ(changes, 1) << c.tag;
        EXPECT_EQ(count("wonderful/qx_pol_moment.ogg"), clicks + 1) << c.tag;
        EXPECT_EQ(picker->getSelectionMark()->getPosition(), entry(picker, c.tag)->getPosition());
        EXPECT_EQ(text(picker, "choose_text")->getString(), getStringById(30)) << c.tag;
        EXPECT_EQ(text(picker, "note_text")->getString(), getStringById(31)) << c.tag;
        // The expected font depends on the text as well as the language, so it is computed from
        // the same row the widget shows.
        EXPECT_EQ(text(picker, "choose_text")->getFontName(),
                  languageFontFile(c.language, getStringById(30)))
            << c.tag;
    }
    EXPECT_EQ(text(picker, "choose_text")->getString(), "เลือกภาษาของเกม (29)");
    EXPECT_FALSE(picker->isClosing());
}

TEST_F(LayerLanguagesTest, CloseButtonClosesOnceAndEntriesActNoMore) {
    setLanguageIndex(0);
    LayerLanguages* picker = openPicker();
    ASSERT_TRUE(h.tap(entry(picker, 1)));
    EXPECT_TRUE(picker->isClosing());
    EXPECT_EQ(picker->getTimeline()->getStartFrame(), 80);
    // The results of these taps are ignored; what matters is that sound, stored language and
    // notification count stay as they were.
    h.tap(entry(picker, 1));
    h.tap(entry(picker, 3));
    EXPECT_EQ(count("wonderful/qx_win_traverse.ogg"), 1);
    EXPECT_EQ(h.storedInt("display_index", 0), 0);
    EXPECT_EQ(changes, 0);
    h.stepSeconds(1.0 / 3.0);
    EXPECT_EQ(h.runningScene()->getChildByName("LayerLanguages"), nullptr);
}

} // namespace
