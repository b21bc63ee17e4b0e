#pragma once

#include "scenes/NodeEventIcon.h"

#include <array>
#include <memory>

namespace engine {
class Text;
class Timeline;
} // namespace engine

/// The icon picture of each ESalesType: the icon holds four, kinds 1 and 2 share one.
inline constexpr std::array<int, 5> saleIconPicture{3, 1, 1, 0, 2};

// Starts a due run of the rotating sale as the home scene builds it, and shows the run's kind
// and countdown while 1 to 1800 s are left.
class SalesIcon : public NodeEventIcon {
public:
    static constexpr int kPictureCount = 4;

    static std::shared_ptr<SalesIcon> create();
    SalesIcon();
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;
    /// The picture shown for a stored kind (0 for one outside 0..4).
    static int pictureOf(int kind);

protected:
    void onTap() override;

private:
    std::array<engine::Node*, kPictureCount> pictures_{};
    engine::Text* countdown_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
};
