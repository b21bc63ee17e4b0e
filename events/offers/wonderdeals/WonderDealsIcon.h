#pragma once

#include "scenes/NodeEventIcon.h"

#include <memory>

// Shows while the wonder deals run, with their countdown and a looping light; a tap opens the
// deals screen.
class WonderDealsIcon : public NodeEventIcon {
public:
    static constexpr const char* kLightSkeleton =
        "fox_follow/fox_exception/wonder_deals_light.skel";
    static constexpr const char* kLightAtlas = "fox_follow/fox_exception/wonder_deals_light.atlas";

    static std::shared_ptr<WonderDealsIcon> create();
    WonderDealsIcon();
    void bindNode(engine::Node* iconNode, engine::Node* holder);
    void refreshView() override;

protected:
    void onTap() override;
};
