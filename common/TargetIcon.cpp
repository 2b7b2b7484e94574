#include "common/TargetIcon.h"

#include <cstdio>

using namespace grove;

RefPtr<Sprite> TargetIcon::create(int kind) {
    char frame[32];
    if (kind >= 1 && kind <= 9) {
        std::snprintf(frame, sizeof frame, "Fruit%d.png", kind <= 6 ? kind : kind % 6);
        return Sprite::createWithSpriteFrameName(frame);
    }
    switch (kind) {
    case 15:
        return Sprite::create("Game_Key_Gold.png");
    case 16:
        return Sprite::create("Target_Stick.png");
    case 20:
        return Sprite::create("ice_cube.png");
    case -1:
    case -2:
    case -3:
        std::snprintf(frame, sizeof frame, "obstacleDrop%d.png", -kind);
        return Sprite::create(frame);
    case -5:
    case -6:
    case -7:
        std::snprintf(frame, sizeof frame, "obstale%d.png", -kind - 4);
        return Sprite::create(frame);
    case -10:
        return Sprite::create("Diffuse.png");
    default:
        return nullptr;
    }
}
