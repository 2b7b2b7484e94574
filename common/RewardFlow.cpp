#include "common/RewardFlow.h"

#include "common/WatchVideoDoubleLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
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
    const Reward offered{doubling->getDoubleType(), doubling->getDoubleCoin()};
    doubling->setOnReward([offered, pay = std::move(pay)](int taken) {
        const int times = taken == WatchVideoDoubleLayer::kTakeDouble ? 2 : 1;
        if (pay) pay({offered.type, times * offered.amount});
    });
    return doubling;
}

bool RewardFlow::doublingOpen() {
    Director* director = Director::getInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return false;
    for (const DialogLayer* dialog : DialogLayer::openDialogs(scene))
        if (dynamic_cast<const WatchVideoDoubleLayer*>(dialog) && !dialog->isClosing()) return true;
    return false;
}

WatchVideoDoubleLayer* RewardFlow::offerDoubling(Node* parent, Reward reward, int openerCode, int z,
                                                 int tag, Pay pay) {
    // One offer at a time: the stored offer belongs to the open one.
    if (doublingOpen()) {
        if (pay) pay(reward);
        return nullptr;
    }
    storeOffer(reward, openerCode);
    auto doubling = makeDoubling(std::move(pay));
    doubling->openIn(parent, z, tag);
    return doubling.get();
}
