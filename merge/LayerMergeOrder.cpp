#include "merge/LayerMergeOrder.h"

#include "engine/KeyValueStore.h"
#include "foundation/PlatformServices.h"

void LayerMergeOrder::reset() {
    engine::KeyValueStore::instance().batch([] {
        engine::KeyValueStore::instance().setString("merge_order_datas", "");
        setStoredInt("merge_order_end", 0);
    });
}
