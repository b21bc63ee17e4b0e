#include "villa/LayerBuild.h"

#include "foundation/PlatformServices.h"
#include "villa/LayerVilla.h"

namespace {
constexpr const char* kConfigKey = "build_config";
constexpr std::size_t kBuildGuideEntry = 1;
constexpr std::size_t kButtonGuideEntry = 36;

bool isEntrySet(std::size_t entry) {
    return ::loadConfigs(kConfigKey, LayerBuild::kConfigCount, 2)[entry] > 0;
}

void setEntry(std::size_t entry) {
    std::vector<int> configs = ::loadConfigs(kConfigKey, LayerBuild::kConfigCount, 2);
    configs[entry] = 1;
    ::saveConfigs(kConfigKey, configs);
}
} // namespace

bool LayerBuild::isBuildGuideShown() {
    return isEntrySet(kBuildGuideEntry);
}

void LayerBuild::setBuildGuideShown() {
    setEntry(kBuildGuideEntry);
}

bool LayerBuild::isButtonGuideShown() {
    return isEntrySet(kButtonGuideEntry);
}

void LayerBuild::setButtonGuideShown() {
    setEntry(kButtonGuideEntry);
}

int LayerBuild::getAffordableCount() {
    const std::vector<int> configs = ::loadConfigs(kConfigKey, kConfigCount, 2);
    const int area = configs[0] == 0 ? 0 : 1;
    const std::size_t first = area == 0 ? 2 : 21;
    const int cost = area == 0 ? kAreaZeroCost : kAreaOneCost;
    long long stars = LayerVilla::getStars();
    int count = 0;
    for (int i = 0; i < itemCouns[static_cast<std::size_t>(area)]; ++i) {
        if (configs[first + static_cast<std::size_t>(i)] != 0 || stars < cost) {
            continue;
        }
        stars -= cost;
        ++count;
    }
    return count;
}

bool LayerBuild::shouldShowButtonGuide() {
    const std::vector<int> configs = ::loadConfigs(kConfigKey, kConfigCount, 2);
    return configs[kButtonGuideEntry] < 1 && getAffordableCount() > 1;
}

std::shared_ptr<LayerBuild> LayerBuild::create() {
    auto layer = std::make_shared<LayerBuild>();
    layer->setName(kNodeName);
    return layer;
}

void LayerBuild::showBuildUi() {
    buildUiShown_ = true;
}

void LayerBuild::hideBuildUi() {
    buildUiShown_ = false;
}
