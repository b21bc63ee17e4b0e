#pragma once

// The tile nodes of the board: the face tile and the three pickup tiles (hint, rocket, bucket).

#include "board/BoardRules.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "foundation/LevelDataManager.h"

#include <array>
#include <memory>
#include <string>

class NodeMahjongTile;

// Gives the factories access to the protected init without widening the public interface.
struct NodeMahjongTileFactory {
    template <class T>
    static std::shared_ptr<NodeMahjongTile> make(const MahjongData& data, int kind, int face);
};

class NodeMahjongTile : public engine::Node {
public:
    /// Kind 0 a face tile of face, kinds 2..4 that pickup tile, any other kind null.
    static std::shared_ptr<NodeMahjongTile> create(const MahjongData& data, int kind, int face);
    static std::shared_ptr<NodeMahjongTile> createFaceTile(const MahjongData& data, int face);
    /// The sprite frame of face 0..41 ("" outside).
    static std::string faceFrameName(int face);

    bool matches(const NodeMahjongTile& other) const;
    bool isFaceTile() const { return kind == kMahjongFace; }
    int getKind() const { return kind; }
    int getFace() const { return face; }
    /// Changes the face and redraws.
    void setFace(int newFace);
    const MahjongData& getData() const { return data; }
    /// The board moves a tile's record only when one tile takes another's place.
    void setData(const MahjongData& place) { data = place; }
    /// The hit area about the position in the board, scaled with the tile.
    engine::Rect getTouchRect() const;
    void setDimmed(bool on);
    bool isDimmed() const { return dimmed; }
    virtual void refreshView();
    virtual void setSelected(bool selected, bool bounce, float baseScale);
    void showHint(bool on, int zOrder);
    bool hasHintOverlay() const { return hintOverlay != nullptr; }
    engine::Node* getContentNode() const { return contentNode.get(); }
    engine::Sprite* getPicture() const { return picture.get(); }

protected:
    friend struct NodeMahjongTileFactory;
    virtual bool init();
    /// Tints the picture, remembering the target so that a repeated redraw starts no second tint.
    void tintPicture(float seconds, engine::Color3B color);

    int kind = kMahjongFace;
    int face = 0;
    bool dimmed = false;
    MahjongData data;
    std::shared_ptr<engine::Node> contentNode;
    std::shared_ptr<engine::Sprite> picture;
    engine::Sprite* hintOverlay = nullptr;
    engine::Color3B tintTarget = engine::Color3B::white();
};

class NodeFaceTile : public NodeMahjongTile {
public:
    bool canTakeTicket() const;
    int getTickets(TicketEvent event) const { return tickets[event]; }
    /// Sets one ticket count (redraw with refreshView).
    void setTickets(TicketEvent event, int count) { tickets[event] = count; }
    const std::array<int, kTicketEventCount>& getAllTickets() const { return tickets; }
    engine::Node* getBadge(TicketEvent event) const { return badges[event]; }

    void refreshView() override;
    void setSelected(bool selected, bool bounce, float baseScale) override;

protected:
    bool init() override;

private:
    std::array<int, kTicketEventCount> tickets{};
    std::array<engine::Node*, kTicketEventCount> badges{};
};

// The hint, rocket and bucket tiles share one look and one tap behaviour.
class NodePickupTile : public NodeMahjongTile {
public:
    void setSelected(bool selected, bool bounce, float baseScale) override;

protected:
    bool init() override;
    virtual const char* frameName() const = 0;
};

class NodeHintTile : public NodePickupTile {
protected:
    const char* frameName() const override { return "smtp/allocator/sealed/drop_firewall.png"; }
};

class NodeRocketTile : public NodePickupTile {
protected:
    const char* frameName() const override { return "smtp/allocator/sealed/drop_rim.png"; }
};

class NodeBucketTile : public NodePickupTile {
protected:
    const char* frameName() const override { return "smtp/allocator/sealed/drop_liverpool.png"; }
};
