#include "villa/LayerBuild.h"

#include "foundation/PlatformServices.h"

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
