#include "common/RewardFlow.h"

#include "common/WatchVideoDoubleLayer.h"
#include "engine/platform/Random.h"
#include "record/GlobalData.h"

using namespace grove;

int RewardFlow::drawFreeCoins() {
    static constexpr int kCoins[4] = {2, 4, 6, 10};
    return kCoins[Random::next() % 4];
}

void RewardFlow::storeOffer(Reward reward, int openerCode) {
    GlobalData* record = GlobalData::instance();
    record->setDoubleType(reward.type);
    record->setDoubleCoin(reward.amount);
    record->setWindowType(openerCode);
}

RefPtr<WatchVideoDoubleLayer> RewardFlow::makeDoubling(Pay pay) {
    auto doubling = WatchVideoDoubleLayer::create();
    doubling->setOnReward([pay = std::move(pay)](int taken) {
        const GlobalData* record = GlobalData::instance();
        const int times = taken == WatchVideoDoubleLayer::kTakeDouble ? 2 : 1;
        if (pay) pay({record->getDoubleType(), times * record->getDoubleCoin()});
    });
    return doubling;
}

WatchVideoDoubleLayer* RewardFlow::offerDoubling(Node* parent, Reward reward, int openerCode, int z,
                                                 int tag, Pay pay) {
    storeOffer(reward, openerCode);
    auto doubling = makeDoubling(std::move(pay));
    doubling->openIn(parent, z, tag);
    return doubling.get();
}
