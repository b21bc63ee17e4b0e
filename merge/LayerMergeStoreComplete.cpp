#include "merge/LayerMergeStoreComplete.h"

#include "foundation/GameStatics.h"

int LayerMergeStoreComplete::type = 0;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerMergeStoreComplete::type = 0; });
} // namespace

std::shared_ptr<LayerMergeStoreComplete> LayerMergeStoreComplete::create() {
    return std::make_shared<LayerMergeStoreComplete>();
}
