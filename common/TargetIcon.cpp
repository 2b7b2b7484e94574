#include "common/TargetIcon.h"

#include "common/ItemKind.h"

#include <cstdio>

using namespace grove;

RefPtr<Sprite> TargetIcon::create(int kind) {
    char frame[32];
    if (isChainKind(kind)) {
        // Locked fruits (7 to 9) show the fruit under the lock.
        std::snprintf(frame, sizeof frame, "Fruit%d.png", fruitOfCode(kind));
        return Sprite::createWithSpriteFrameName(frame);
    }
    switch (kind) {
    case kindCode(ItemKind::RedMonster):
        return Sprite::create("Game_Key_Gold.png");
    case kindCode(ItemKind::BlueMonster):
        return Sprite::create("Target_Stick.png");
    case kindCode(ItemKind::Ice):
        return Sprite::create("ice_cube.png");
    case kindCode(ItemKind::DropBlock1):
    case kindCode(ItemKind::DropBlock2):
    case kindCode(ItemKind::DropBlock3):
        std::snprintf(frame, sizeof frame, "obstacleDrop%d.png", -kind);
        return Sprite::create(frame);
    case kindCode(ItemKind::StoneBlock1):
    case kindCode(ItemKind::StoneBlock2):
    case kindCode(ItemKind::StoneBlock3):
        std::snprintf(frame, sizeof frame, "obstale%d.png", -kind - 4);
        return Sprite::create(frame);
    case kindCode(ItemKind::SpreadingCube):
        return Sprite::create("Diffuse.png");
    default:
        return nullptr;
    }
}
