#pragma once

// The merge board's chest button and the stored counts of its three chest kinds and of the merge
// tickets. Only the button of the best kind owned shows; a tap opens one chest onto the board, or
// the merge store when none of its kind is left. Every 15 tickets become one chest of kind 0,
// flown onto the kind-0 button each time the merge screen opens.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

class LayerMergeBoard;

class ItemBlueChest : public engine::Node {
public:
    static constexpr int kKindCount = 3;
    static constexpr const char* kChangedNotice = "merge_chest_changed";
    static constexpr const char* kNodeName = "ItemBlueChest";
    /// The chests that tickets made, stored while they fly onto the button.
    static constexpr const char* kPendingChestsKey = "pending_merge_chests";

    static std::shared_ptr<ItemBlueChest> create();
    ~ItemBlueChest() override;

    /// "merge_chest_count<kind>": 2 for kind 0 and 0 otherwise by default; 0 for another kind.
    static int chestCount(int kind);
    /// Adds delta chests of kind (never below 0) and posts "merge_chest_changed".
    static void addChests(int delta, int kind);
    /// A new season: 2, 0 and 0 chests, without a notice. The tickets stay.
    static void reset();
    /// The stored merge tickets, "merge_ticket"; a negative stored value reads 0.
    static int getTickets();
    static void addTickets(int n);
    /// Registers the chests in flight with the fly-credit pass.
    static void registerFlyKind();

    void bindNode(engine::Node* node, engine::Node* parent, int kind);
    void refreshView();
    void onButtonTouch(engine::Widget* pressed, engine::TouchEventType type);
    /// Turns the stored tickets into chests of kind 0 that fly onto this button.
    void convertTicketsToChests();
    void onChestsChanged() { refreshView(); }

    int kind = 0;
    engine::Node* chestNode = nullptr;
    engine::Node* parentNode = nullptr;
    /// The widget a tap opens the chest with.
    engine::Widget* button = nullptr;
    engine::Text* countText = nullptr;
    std::shared_ptr<engine::Timeline> timeline;
    LayerMergeBoard* board = nullptr;

private:
    void openChest();
    void launchTicketChests();
};
