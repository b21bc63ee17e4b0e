/*
 * Puts the rotating sale's icon on the home scene and keeps it in step with SalesManager, which
 * owns the stored kind and end time. bindNode() first lets the manager start a due run, then loads
 * the pictures and countdown; refreshView() picks the picture and updates the text. A tap opens
 * the popup of the stored kind.
 */
#include "events/offers/sale/SalesIcon.h"

#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/offers/sale/SalesManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"

#include <string>

namespace {
constexpr int kIconLayoutEntry = 3510;
} // namespace

std::shared_ptr<SalesIcon> SalesIcon::create() {
    return std::make_shared<SalesIcon>();
}

// getLeftTime() gives 1 to kSaleRunSeconds during a run and -1 otherwise, so these bounds cover a
// whole run and leave out the rest.
SalesIcon::SalesIcon()
    : NodeEventIcon("SalesIcon", {&SalesManager::getLeftTime, 1, kSaleRunSeconds + 1}) {}

int SalesIcon::pictureOf(int kind) {
    // Kinds 1 and 2 both give picture 1 and kind 4 gives 2, while a stored 7 falls back to 0, the
    // picture of kind 3.
    if (kind < 0 || kind >= static_cast<int>(saleIconPicture.size())) {
        return 0;
    }
    return saleIconPicture[static_cast<std::size_t>(kind)];
}

void SalesIcon::bindNode(engine::Node* iconNode, engine::Node* holder) {
    // Must come before the base binding and the first refresh, so that they see the new run's kind
    // and time.
    SalesManager::startIfDue();
    if (iconNode) {
        const std::string path = getEncString(kIconLayoutEntry);
        if (std::shared_ptr<engine::Node> layout = engine::loadLayout(path)) {
            iconNode->addChild(layout);
            for (int i = 0; i < kPictureCount; ++i) {
                pictures_[static_cast<std::size_t>(i)] =
                    layout->getChildByName("pic_" + std::to_string(i));
            }
            if (engine::Node* countdown = layout->getChildByName("countdown")) {
                countdown_ = countdown->getChildByName<engine::Text>("Text");
            }
        }
        timeline_ = engine::loadTimeline(path);
        if (timeline_) {
            iconNode->runAction(timeline_);
            // The range 0 to 0 without looping holds the icon on its first frame.
            timeline_->gotoFrameAndPlay(0, 0, false);
        }
    }
    NodeEventIcon::bindNode(iconNode, holder);
}

void SalesIcon::refreshView() {
    NodeEventIcon::refreshView();
    const int shown = pictureOf(SalesManager::getSaleType());
    for (int i = 0; i < kPictureCount; ++i) {
        if (engine::Node* picture = pictures_[static_cast<std::size_t>(i)]) {
            // Hides the other pictures too, since a new run may have changed the kind since the
            // last refresh.
            picture->setVisible(i == shown);
        }
    }
    const int left = SalesManager::getLeftTime();
    // A run that has ended keeps its last countdown text while the icon is hidden.
    if (left >= 1 && countdown_) {
        setTextFitted(countdown_, formatHms(left));
    }
}

void SalesIcon::onTap() {
    playSound(PopupBase::kClickSound);
    SalesManager::openSaleLayer();
}
