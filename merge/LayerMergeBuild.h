#pragma once

// The merge builds: five pictures done one after another, each needing a fixed list of items. The
// current build decides how many chains are in play and which items the board marks as needed.
// The build screen shows one build per page; on the current build's page the ready items (those
// the board or the storage holds) jump into the picture when tapped, and a finished page opens
// the reward popup.

#include "merge/MergePopup.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class BitmapText;
class Text;
} // namespace engine

class LayerMergeBuild : public MergePopup {
public:
    static constexpr int kBuildCount = 5;
    static constexpr int kMaxItems = 29;
    /// The string-table entry of the screen's node name on the merge screen.
    static constexpr int kNodeNameEntry = 3070;

    enum Tag {
        kTagClose = 0,
        kTagHelp = 1,
        kTagPrevious = 2,
        kTagNext = 3,
        kTagOverview = 4,
        kTagGo = 5,
        kTagReadyItem = 10,
    };

    /// Items per build.
    static constexpr std::array<int, kBuildCount> counts{13, 15, 20, 23, 29};
    /// Coins per finished build.
    static constexpr std::array<int, kBuildCount> rewardCoins{10000, 20000, 35000, 70000, 1000000};
    /// The required items (type, level) of each build in index order; unused pairs are (0, 0).
    static const std::array<std::array<std::array<int, 2>, kMaxItems>, kBuildCount> buildItems;

    /// The placed flags of the build loaded last (the page shown).
    static std::vector<bool> finished;
    /// The build page shown; it outlives the screen.
    static int selectIndex;

    /// "merge_build_index", read within 0..4.
    static int buildIndex();
    /// The chains in play (1..count): 8, 10, 12, 14 and 14 for builds 0 to 4.
    static int spawnTypeCount();
    /// The current build still needs this item: level 5 or more, required and not yet placed.
    /// Reads the flags held in memory.
    static bool isNeededByBuild(int type, int level);
    /// The index of the item in build n's list, or -1.
    static int requiredIndex(int n, int type, int level);
    /// Reads "merge_build_finished<n>" into finished, padded to 29.
    static void loadFinished(int n);
    /// Stores the current build's flags under its key.
    static void saveFinished();
    /// The placed items of build n (0 outside 0..4).
    static int placedCount(int n);
    /// A new season: build 0, nothing placed, the last reward not claimed, nothing in memory.
    static void reset();
    /// Forgets the flags held in memory (the statics of a fresh process).
    static void resetStatics();

    /// Null when its layout is missing.
    static std::shared_ptr<LayerMergeBuild> create();
    /// A new screen of the page selectIndex added to the merge screen under entry 3070.
    static LayerMergeBuild* open(engine::Node* mergeScreen);

    /// Switches to page n (nothing when it is shown); with rescan the ready list is built again.
    void showPage(int n, bool rescan);
    void refreshView();
    void onTick(float dt);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    /// The page shown now.
    int shownPage() const { return shown_; }

    std::array<engine::Node*, kBuildCount> pages{};
    /// The children of the shown page, tagged with their required index (-1 for none).
    std::vector<std::shared_ptr<engine::Node>> pageItems;
    engine::Node* readyRow = nullptr;
    engine::BitmapText* rewardText = nullptr;
    engine::Text* progressText = nullptr;
    engine::Text* countdownText = nullptr;
    engine::Node* completeMark = nullptr;
    engine::Node* infoPanel = nullptr;
    engine::Node* bottomPanel = nullptr;
    engine::Node* previousButton = nullptr;
    engine::Node* nextButton = nullptr;
    engine::Node* overviewButton = nullptr;
    engine::Node* goButton = nullptr;
    engine::Node* noItemsText = nullptr;

private:
    bool init();
    void bindNodes(engine::Node* root);
    void bindPageItems();
    void showReadyItems();
    void scheduleRewardCheck();
    void runRewardCheck();
    engine::Node* pageItemTagged(int tag) const;
    void placeReadyItem(engine::Node* readyNode);
    void arrive(int tag);
    void revealPlaced(engine::Node* child);
    void close(const char* sound);

    int shown_ = 0;
};
