#include "common/PurchasePoll.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "services/OrchardGlow_NewSdk.h"

#include <string>

using namespace grove;

namespace {
constexpr const char* kPollKey = "GetPayResoult";

void collect(Node* node, std::vector<PurchasePoll*>& out) {
    if (auto* poll = dynamic_cast<PurchasePoll*>(node)) out.push_back(poll);
    for (const auto& child : node->getChildren())
        collect(child.get(), out);
}
} // namespace

RefPtr<PurchasePoll> PurchasePoll::start(Node* parent, int item, float intervalSec,
                                         Handler onResult) {
    if (!parent) {
        logWarning("PurchasePoll: no parent for the purchase of item " + std::to_string(item));
        return nullptr;
    }
    Director* director = Director::getInstance();
    if (Scene* scene = director ? director->getRunningScene() : nullptr)
        for (PurchasePoll* older : pollsIn(scene))
            older->cancel();
    RefPtr<PurchasePoll> poll(new PurchasePoll(item, intervalSec, std::move(onResult)));
    parent->addChild(poll.get());
    OrchardGlow_NewSdk::BillPayButtonCall(item);
    poll->arm();
    return poll;
}

PurchasePoll::PurchasePoll(int item, float intervalSec, Handler onResult)
    : item_(item), intervalSec_(intervalSec), onResult_(std::move(onResult)) {
    setName("PurchasePoll");
}

void PurchasePoll::arm() {
    schedule([this](float dt) { getPayResult(dt); }, intervalSec_, kPollKey);
}

void PurchasePoll::getPayResult(float) {
    // A failed lookup answers 0: the purchase counts as failed.
    const int result = OrchardGlow_NewSdk::GetBillPayBack();
    if (result != 0 && result != 1) return;
    RefPtr<PurchasePoll> keep(this);
    Handler onResult = std::move(onResult_);
    onResult_ = nullptr;
    cancel();
    if (onResult) onResult(result);
}

void PurchasePoll::handOver(Node* newParent, Handler onResult) {
    if (!newParent) {
        cancel();
        return;
    }
    RefPtr<PurchasePoll> keep(this);
    onResult_ = std::move(onResult);
    removeFromParent(true);
    newParent->addChild(this);
    arm();
}

void PurchasePoll::cancel() {
    unschedule(kPollKey);
    onResult_ = nullptr;
    removeFromParent(true);
}

std::vector<PurchasePoll*> PurchasePoll::pollsIn(Node* root) {
    std::vector<PurchasePoll*> out;
    if (root) collect(root, out);
    return out;
}
