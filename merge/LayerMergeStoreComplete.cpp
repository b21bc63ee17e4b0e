#include "merge/LayerMergeStoreComplete.h"

int LayerMergeStoreComplete::type = 0;

std::shared_ptr<LayerMergeStoreComplete> LayerMergeStoreComplete::create() {
    return std::make_shared<LayerMergeStoreComplete>();
}
