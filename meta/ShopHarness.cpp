#include "meta/ShopHarness.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "meta/CoinFlight.h"

#include <string>

namespace orchard {

namespace {

std::string ownerOf(const grove::Node* flight) {
    for (const grove::Node* n = flight->getParent(); n; n = n->getParent())
        if (!n->getName().empty()) return n->getName();
    return "";
}

nlohmann::json coinFlightsDump() {
    nlohmann::json out = nlohmann::json::array();
    grove::Director* director = grove::Director::getInstance();
    grove::Scene* scene = director ? director->getRunningScene() : nullptr;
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

} // namespace

void installShopHooks(grove::HarnessHooks& hooks) {
    hooks.dumpWriters.push_back(
        [](nlohmann::json& dump) { dump["coinFlights"] = coinFlightsDump(); });
}

} // namespace orchard
