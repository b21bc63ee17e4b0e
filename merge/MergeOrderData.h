#pragma once

// One merge order: two items asked for and the reward they earn, with how many of each item the
// player owns on the board and in the storage (counted, never stored).

struct MergeOrderData {
    int rewardKind = 0;
    int rewardAmount = 0;
    int type1 = 0;
    int type2 = 0;
    int level1 = 0;
    int level2 = 0;
    int ownedCount1 = 0;
    int ownedCount2 = 0;

    bool sameOrder(const MergeOrderData& o) const {
        return rewardKind == o.rewardKind && rewardAmount == o.rewardAmount && type1 == o.type1 &&
               type2 == o.type2 && level1 == o.level1 && level2 == o.level2;
    }
};
