#pragma once

// The merge mode's root layer, shown over the home scene under "SceneMerge", and its season
// clock: a season runs 60 days, the next starts 15 days after it ended, none runs below player
// level 23, and starting one wipes the stored merge progress.

#include "foundation/PopupBase.h"

#include <memory>

class ItemButtonStorage;
class ItemMergeInfoBar;
class LayerMergeBoard;

class SceneMerge : public PopupBase {
public:
    static constexpr const char* kNodeName = "SceneMerge";

    enum Tag { kTagClose = 0, kTagHelp = 1, kTagStore = 2 };

    /// The live merge layer; empty once it is gone.
    static std::weak_ptr<SceneMerge> instance;

    /// Null when its init fails.
    static std::shared_ptr<SceneMerge> create();
    bool init();

    /// Seconds left in the running season, -1 while none runs or below player level 23. A due
    /// season starts inside this call.
    static int getLeftTime();
    /// A season runs, five or more chests wait (the stored ones and those the tickets make), and
    /// the merge screen never opened or opened more than 540 s ago.
    static bool shouldAutoShow();

    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// Where coins and rewards fly: the coin counter's place on screen moved by offset (the fly
    /// target of the last bound counter when this layer has none).
    engine::Vec2 coinFlyTarget(engine::Vec2 offset) const;

    LayerMergeBoard* board = nullptr;
    ItemButtonStorage* storageButton = nullptr;
    engine::Node* infoBarNode = nullptr;
    /// The bar about the selected cell, or none.
    ItemMergeInfoBar* infoBar = nullptr;
    engine::Node* coinsNode = nullptr;
    /// The close button: the info bar's buttons below this layer share its tag.
    engine::Widget* closeButton = nullptr;
    /// The store button: the info bar's bubble buy button shares its tag.
    engine::Widget* storeButton = nullptr;

private:
    static void startSeason(int now);
    void placeGroups();
    void bindBoardAndChests(engine::Node* holder);
    void bindWidgets(engine::Node* panel);
    void close();

    engine::Node* panel_ = nullptr;
    engine::Node* groupA_ = nullptr;
    engine::Node* groupB_ = nullptr;
    engine::Node* nodeC_ = nullptr;
};
