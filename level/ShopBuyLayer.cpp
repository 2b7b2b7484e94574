/*
 * Builds the whole dialog in create, with no separate init step, and closes it after the click
 * sound.
 */
#include "level/ShopBuyLayer.h"

#include "app/MusicPlayManager.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace grove;

RefPtr<ShopBuyLayer> ShopBuyLayer::create() {
    auto layer = makeRef<ShopBuyLayer>();
    layer->addBackdrop();
    // The handler holds a raw pointer: a counted reference from the button back to its own dialog
    // would keep both alive for good.
    auto close =
        MenuItemImage::create("OG_CloseBtn_1.png", "OG_CloseBtn_2.png",
                              [raw = layer.get()](Node* sender) { raw->GuanbiCallback(sender); });
    close->setPosition(240, 400);
    auto menu = Menu::create({close.get()});
    layer->addChild(menu, 1);
    return layer;
}

ShopBuyLayer::ShopBuyLayer() : DialogLayer("ShopBuyLayer") {}

void ShopBuyLayer::GuanbiCallback(Node*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    close(0);
}
