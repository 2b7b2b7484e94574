/*
 * Puts a modal dialog together wholly in its constructor: backdrop, a bare node as board, a plain
 * panel, two lines of text and a close button. The board node is what slideIn and setSlideOut
 * move, so everything visible except the backdrop hangs from it. The close button and the back key
 * both end in GuanbiCallback, which closes with result 0.
 */
#include "meta/StandInDialog.h"

#include "app/MusicPlayManager.h"
#include "engine/core/LayerColor.h"
#include "engine/render/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using grove::Vec2;

namespace {

constexpr const char* kButtonSound = "Music/buttonSub.mp3";
constexpr const char* kFont = "Booster_Num_Font.fnt";
// The shared frame's board: drops in from above the screen, leaves the same way.
constexpr Vec2 kBoardAbove{240, 1200};
constexpr Vec2 kBoardPlace{240, 440};
constexpr float kDropSec = 0.25f;
constexpr float kLeaveSec = 0.3f;
constexpr float kBoardWidth = 400, kBoardHeight = 300;

// Adds the text at layer 1, above the panel, which is added without a layer. The parent keeps the
// label, so callers may drop the returned reference.
grove::RefPtr<grove::Label> addText(grove::Node* parent, const std::string& text, Vec2 at,
                                    float scale) {
    auto label = grove::Label::createWithBMFont(kFont, text, grove::TextHAlignment::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(at);
    label->setScale(scale);
    parent->addChild(label.get(), 1);
    return label;
}

} // namespace

grove::RefPtr<StandInDialog> StandInDialog::create(const std::string& className) {
    return grove::makeRef<StandInDialog>(className);
}

StandInDialog::StandInDialog(std::string className) : DialogLayer(std::move(className)) {
    addBackdrop();
    // The board's children are placed around its centre.
    auto board = grove::Node::create();
    addChild(board.get(), 1);
    auto panel = grove::LayerColor::create({40, 44, 60, 235}, kBoardWidth, kBoardHeight);
    // Half the size back, to (-200, -150), centres the 400 by 300 panel on the board node's
    // origin.
    panel->setPosition(-kBoardWidth / 2, -kBoardHeight / 2);
    board->addChild(panel.get());
    addText(board.get(), getClassName(), {0, 30}, 0.7f);
    addText(board.get(), "(stand-in: not written yet)", {0, -20}, 0.45f);
    auto close = grove::MenuItemImage::create("OG_CloseBtn_1.png", "OG_CloseBtn_2.png",
                                              [this](grove::Node* s) { GuanbiCallback(s); });
    close->setPosition(kBoardWidth / 2 - 30, kBoardHeight / 2 - 30);
    board->addChild(grove::Menu::create({close.get()}).get(), 2);

    slideIn(board.get(), kBoardAbove, kBoardPlace, kDropSec, /*overshoot=*/true);
    setSlideOut(board.get(), kBoardAbove, kLeaveSec);
}

void StandInDialog::GuanbiCallback(grove::Node*) {
    // A tap while the board is leaving must neither repeat the sound nor close again.
    if (isClosing()) return;
    MusicPlayManager::instance()->PlaySoundEffect(kButtonSound);
    close(0);
}

void StandInDialog::onBack() {
    GuanbiCallback(nullptr);
}
