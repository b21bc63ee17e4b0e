#pragma once

// The villa map over the home scene: the five villas as cards in a scroll list, with their lock,
// progress and completed mark. An unlocked card switches the home scene to that villa; right
// after a completion the map plays the next villa's unlock and switches to it by itself.

#include "engine/Node.h"
#include "foundation/PopupBase.h"
#include "villa/VillaRules.h"

#include <array>
#include <memory>

namespace engine {
class LoadingBar;
class ScrollView;
class SkeletonNode;
class Text;
class Timeline;
} // namespace engine

class GameVillaView : public PopupBase {
public:
    // String-table entries of the map's layout and nodes.
    static constexpr int kLayoutEntry = 1270;
    static constexpr int kDimEntry = 181;
    static constexpr int kPanelEntry = 1;
    static constexpr int kContentEntry = 437;
    static constexpr int kCloseEntry = 213;
    static constexpr int kListEntry = 1276;
    static constexpr int kCardEntry = 1277;
    static constexpr int kDoneEntry = 1278;
    static constexpr int kDoneTextEntry = 1279;
    static constexpr int kPictureEntry = 1280;
    static constexpr int kProgressEntry = 1281;
    static constexpr int kProgressTextEntry = 1035;
    static constexpr int kProgressBarEntry = 100;
    static constexpr int kTitleEntry = 1284;
    static constexpr int kRedDotEntry = 1290;
    static constexpr int kNoticeEntry = 1285;
    static constexpr int kNoticeTextPanelEntry = 1287;
    static constexpr int kNoticeHiddenEntry = 1289;
    static constexpr int kTextEntry = 871;

    static constexpr int kCloseTag = 10;
    static constexpr int kDoneRow = 256;
    static constexpr int kTitleRow = 257;
    static constexpr int kLockedRow = 236;
    /// From opening to the switch to the newly unlocked villa.
    static constexpr float kGiftSeconds = 0.1f + 0.33f + 0.2667f + 6.5f;

    static std::shared_ptr<GameVillaView> create();
    bool init();
    /// Shows the cards, the red dot and the list's scroll from the store, and starts the gift
    /// when a villa was just completed.
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    /// The nodes of one villa's card (any of them may be null).
    struct Card {
        engine::Widget* button = nullptr;
        engine::Node* lock = nullptr;
        engine::SkeletonNode* lockSkeleton = nullptr;
        engine::Node* done = nullptr;
        engine::Node* picture = nullptr;
        engine::Node* progress = nullptr;
        engine::Text* progressText = nullptr;
        engine::LoadingBar* bar = nullptr;
    };

    int getMax() const { return max_; }
    engine::ScrollView* getList() const { return list_; }
    /// The card of a villa 0..4, or null.
    const Card* getCard(int villa) const;
    engine::Node* getCloseButton() const { return closeButton_; }
    engine::Node* getRedDot() const { return redDot_; }
    engine::Node* getLockedNotice() const { return notice_; }
    engine::Timeline* getNoticeTimeline() const { return noticeTimeline_.get(); }

private:
    void findCard(int villa);
    void addLockedNotice();
    void showCard(int villa, const VillaMapCard& card);
    void showProgress(int villa, int placed, int count);
    void scrollList();
    void playGift();
    void playUnlock();
    void openLock();
    void playSweepLight();
    void onCardTapped(int villa);
    void switchToVilla(int villa);

    int max_ = 0;
    /// A switch to another home scene was asked for: every later tap is ignored.
    bool switching_ = false;
    engine::Node* closeButton_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Node* redDot_ = nullptr;
    engine::Node* notice_ = nullptr;
    std::shared_ptr<engine::Timeline> noticeTimeline_;
    std::array<Card, kVillaCount> cards_{};
};
