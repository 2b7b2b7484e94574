#include "services/ArmatureSets.h"

#include "engine/render/ArmatureDataManager.h"

#include <algorithm>

namespace {
std::vector<std::string>& registeredList() {
    static std::vector<std::string> list;
    return list;
}
} // namespace

const std::vector<std::string>& ArmatureSets::startupSets() {
    static const std::vector<std::string> sets = {
        "GiftAnimation",
        "PrizeFX",
        "TargetEffect",
        "anim1",
        "BurstWaveAnimation",
        "CaneSpieceAnimation",
        "dh_ziti",
        "WoodenSpieceAnimation",
        "BasicBlast",
        "BlueMonsterAnimation",
        "RedMonsterAnimation",
        "FairyAnimation",
        "BeeEnergy",
        "BeeBlast",
        "BeeAnimation",
        "CoinGetAni",
        "SuperDealAni",
        "ContinueAni",
        "LockAnimation",
        "HoneyMonster",
        "TutorialArrowAni",
    };
    return sets;
}

std::vector<std::string> ArmatureSets::filesOf(const std::string& name) {
    return {"Export/" + name + "0.png", "Export/" + name + "0.plist",
            "Export/" + name + ".ExportJson"};
}

void ArmatureSets::registerSet(const std::string& name) {
    // The engine skips a set it already has; asking again after it was emptied
    // (a relaunch in the same process) registers it afresh.
    const std::vector<std::string> files = filesOf(name);
    grove::ArmatureDataManager::getInstance()->addArmatureFileInfo(files[0], files[1], files[2]);
    auto& list = registeredList();
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

const std::vector<std::string>& ArmatureSets::registered() {
    return registeredList();
}
