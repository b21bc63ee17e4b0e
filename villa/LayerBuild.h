#pragma once

// The build area of the home scene once the villas are done: the backdrop and the built items of
// the current area, the panels (top bar with the star counter, bottom panel with the back and build
// buttons, the style panel), the style choice of the item just paid, its build with the marker and
// smoke, and the area's completion. Its whole state is the config string "build_config"; the rules
// live in villa/BuildRules.h.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SkeletonNode;
class Sprite;
class Timeline;
} // namespace engine

class ItemVillaStars;

class LayerBuild : public engine::Layer {
public:
    static constexpr std::size_t kConfigCount = 37;
    static constexpr const char* kNodeName = "LayerBuild";
    /// Items per area.
    static constexpr std::array<int, 2> itemCouns{19, 15};
    static constexpr int kAreaZeroCost = 3;
    static constexpr int kAreaOneCost = 6;
    static const std::array<int, 19> buildItemNeedStars;
    static const std::array<int, 15> buildItemNeedStars2;

    // String-table entries of the layout's nodes and timelines.
    static constexpr int kBackdropEntry = 186;
    static constexpr int kBottomEntry = 1692;
    static constexpr int kBottomTimelineEntry = 1693;
    static constexpr int kPanelInnerEntry = 2;
    static constexpr int kBackEntry = 1695;
    static constexpr int kBuildButtonEntry = 1697;
    static constexpr int kBadgeEntry = 176;
    static constexpr int kStylePanelEntry = 1699;
    static constexpr int kStyleTimelineEntry = 1700;
    static constexpr int kConfirmEntry = 1702;
    static constexpr int kConfirmOtherEntry = 1391;
    static constexpr int kStyleButtonEntry = 1704;
    static constexpr int kStyleMarkEntry = 1705;
    static constexpr int kThumbnailEntry = 55;
    static constexpr int kStageEntry = 1707;
    static constexpr int kTopEntry = 1708;
    static constexpr int kTopTimelineEntry = 1709;
    static constexpr int kTopInnerEntry = 1710;
    static constexpr int kStarsEntry = 1711;

    enum Tag { kBackTag = 0, kBuildTag = 1, kConfirmTag = 2, kConfirmOtherTag = 3, kStyleTag = 4 };

    /// The stored config vector, in range; loaded by every static member when empty.
    static std::vector<int> configs;
    static void loadConfigs();
    static void saveConfigs();
    /// Built items of an area.
    static int getBuiltCount(int area);
    static bool isBuildGuideShown();
    static void setBuildGuideShown();
    static bool isButtonGuideShown();
    static void setButtonGuideShown();
    /// How many unbuilt items of the current area the star balance pays for, taken greedily in
    /// item order (a dear item is skipped and the next tried).
    static int getAffordableCount();
    /// The build-button guide is due: not shown yet and two or more items payable now.
    static bool shouldShowButtonGuide();
    /// The sprite-frame name of a style's thumbnail; empty for any other argument.
    static std::string getStyleThumbnail(int area, int item, int style);
    /// Pays an item of the current area: the stars, the item built in its first style and, with
    /// the area's last item, the area's reward, in one store batch. False (nothing stored) when
    /// the item is built already or the balance is short.
    static bool storePurchase(int item);
    /// A start that finds area 0 complete moves on to area 1; its reward was paid with its last
    /// item, so a claim cut short cannot leave the player with nothing to build.
    static void moveOnFromCompletedArea();

    static std::shared_ptr<LayerBuild> create();
    bool init();
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);
    /// The top bar and bottom panel slide in; the build guide follows 1/3 s later.
    void showBuildUi();
    void hideBuildUi();
    bool isBuildUiShown() const { return buildUiShown_; }
    /// The end of a purchase's star fly: the item paid is selected and its styles offered.
    void selectBuiltItem(int item);

    int getShownArea() const { return shownArea_; }
    int getSelectedItem() const { return selectedItem_; }
    int getSelectedStyle() const { return selectedStyle_; }
    engine::Node* getLayoutRoot() const { return root_; }
    engine::Node* getStage() const { return stage_; }
    engine::Node* getBackdrop() const { return backdrop_; }
    engine::SkeletonNode* getItemSkeleton(int item) const;
    engine::Node* getTopBar() const { return topBar_; }
    engine::Node* getBottomPanel() const { return bottomPanel_; }
    engine::Node* getStylePanel() const { return stylePanel_; }
    engine::Widget* getBackButton() const { return backButton_; }
    engine::Widget* getBuildButton() const { return buildButton_; }
    engine::Node* getBadge() const { return badge_; }
    engine::Widget* getStyleButton(int style) const;
    engine::Widget* getConfirmButton(int which) const;

private:
    engine::Widget* bind(engine::Node* button, int tag);
    void bindPanels();
    void makeItemSkeletons();
    void playPanels(int start, int end);
    void playStylePanel(int start, int end);
    void makeMarker(int atlasArea);
    void confirmStyle();
    void playCompletion(float delay);
    void addSmoke(int area);

    int shownArea_ = 0;
    int selectedItem_ = -1;
    int selectedStyle_ = 0;
    bool confirmed_ = false;
    bool buildUiShown_ = false;

    engine::Node* root_ = nullptr;
    engine::Node* backdrop_ = nullptr;
    engine::Node* stage_ = nullptr;
    engine::Node* topBar_ = nullptr;
    engine::Node* bottomPanel_ = nullptr;
    engine::Node* stylePanel_ = nullptr;
    engine::Widget* backButton_ = nullptr;
    engine::Widget* buildButton_ = nullptr;
    engine::Node* badge_ = nullptr;
    engine::Text* badgeText_ = nullptr;
    std::array<engine::Widget*, 3> styleButtons_{};
    std::array<engine::Node*, 3> styleMarks_{};
    std::array<engine::Sprite*, 3> thumbnails_{};
    std::array<engine::Widget*, 2> confirmButtons_{};
    std::vector<engine::SkeletonNode*> items_;
    std::shared_ptr<engine::Timeline> timeline_;
    std::shared_ptr<engine::Timeline> topTimeline_;
    std::shared_ptr<engine::Timeline> bottomTimeline_;
    std::shared_ptr<engine::Timeline> styleTimeline_;
    ItemVillaStars* stars_ = nullptr;
};
