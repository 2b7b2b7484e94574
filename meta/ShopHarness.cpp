#include "meta/ShopHarness.h"

#include "common/CoinFlight.h"
#include "common/EarnedPacks.h"
#include "common/ShopBuyLayer.h"
#include "common/ToolBuyLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/DialogLayer.h"
#include "meta/GiftSpecialOfferLayer.h"
#include "meta/WatchCoinLayer.h"

#include <string>

namespace orchard {

namespace {

// Starts at the parent, so the flight's own name never counts, and passes over ancestors without a
// name. A flight with none above it gives an empty string.
std::string ownerOf(const grove::Node* flight) {
    for (const grove::Node* n = flight->getParent(); n; n = n->getParent())
        if (!n->getName().empty()) return n->getName();
    return "";
}

grove::Scene* runningScene() {
    grove::Director* director = grove::Director::getInstance();
    // Null when there is no director or no scene is running, so callers must be ready to pass a
    // null scene on.
    return director ? director->getRunningScene() : nullptr;
}

nlohmann::json coinFlightsDump() {
    // Made an array explicitly, so that no flights gives an empty list; a default JSON value would
    // be null.
    nlohmann::json out = nlohmann::json::array();
    grove::Scene* scene = runningScene();
    for (const CoinFlight* f : CoinFlight::flightsIn(scene))
        out.push_back({{"owner", ownerOf(f)},
                       {"value", f->pieceValue()},
                       {"total", f->total()},
                       {"pieces", f->pieceCount()},
                       {"landed", f->landedCount()},
                       {"flying", f->piecesFlying()},
                       {"paid", f->paid()}});
    return out;
}

// What unlocks items first..last on the desktop edition.
nlohmann::json earnedPacksDump(int first, int last) {
    nlohmann::json out = nlohmann::json::array();
    for (int item = first; item <= last; ++item) {
        const EarnedPacks::Status s = EarnedPacks::status(item);
        out.push_back({{"item", item}, {"ready", s.ready}, {"starsNeeded", s.starsNeeded}});
    }
    return out;
}

// The top-most open dialog of class T in the running scene, or null.
template <class T> const T* topmost() {
    const T* found = nullptr;
    // Each match replaces the one before, so the last wins. This gives the top-most dialog only as
    // long as openDialogs lists them from bottom to top.
    for (grove::DialogLayer* dialog : grove::DialogLayer::openDialogs(runningScene()))
        if (auto* d = dynamic_cast<const T*>(dialog)) found = d;
    return found;
}

void dialogsDump(nlohmann::json& dump) {
    if (const auto* shop = topmost<ShopBuyLayer>())
        dump["ShopBuyLayer"] = {{"windowType", shop->getWindowType()},
                                {"pendingItem", shop->getPendingItem()},
                                {"purchasePending", shop->isPurchasePending()},
                                {"coins", shop->getShownCoins()},
                                {"error", shop->isErrorShown()},
                                {"videoEnabled", shop->isVideoEnabled()},
                                {"packsEarned", shop->arePacksEarned()},
                                {"packs", earnedPacksDump(1, 3)}};
    if (const auto* offer = topmost<WatchCoinLayer>())
        dump["WatchCoinLayer"] = {{"windowType", offer->getWindowType()},
                                  {"videosWatched", offer->getVideosWatched()},
                                  {"playEnabled", offer->isPlayEnabled()},
                                  {"coins", offer->getShownCoins()}};
    if (const auto* buy = topmost<ToolBuyLayer>())
        dump["ToolBuyLayer"] = {{"windowType", buy->getWindowType()},
                                {"buyType", buy->getBuyType()},
                                {"price", ToolBuyLayer::priceOf(buy->getBuyType())},
                                {"coins", buy->getShownCoins()}};
    if (const auto* deal = topmost<GiftSpecialOfferLayer>()) {
        const grove::Vec2 purse = deal->pursePosition();
        dump["GiftSpecialOfferLayer"] = {{"windowType", deal->getWindowType()},
                                         {"pendingItem", deal->getPendingItem()},
                                         {"error", deal->isErrorShown()},
                                         {"coins", deal->getShownCoins()},
                                         {"purseX", purse.x},
                                         {"purseY", purse.y},
                                         {"earned", deal->isEarned()},
                                         {"offer", earnedPacksDump(4, 4)[0]}};
    }
}

} // namespace

void installShopHooks(grove::HarnessHooks& hooks) {
    // This writer sets its key on every dump, open dialogs or not, while dialogsDump may add
    // nothing.
    hooks.dumpWriters.push_back(
        [](nlohmann::json& dump) { dump["coinFlights"] = coinFlightsDump(); });
    hooks.dumpWriters.push_back(dialogsDump);
}

} // namespace orchard
