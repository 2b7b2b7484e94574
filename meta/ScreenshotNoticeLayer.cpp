#include "meta/ScreenshotNoticeLayer.h"

#include "common/FontNames.h"
#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "services/DesktopServices.h"
#include "services/LocalisedPicture.h"
#include "services/MusicPlayManager.h"
#include "services/ScreenshotFolder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

using namespace grove;

namespace {
constexpr int kDialogZ = 30;
constexpr Vec2 kBoardPlace{240, 420};
constexpr Vec2 kBoardAbove{240, 1200};
// The widest a line of the path may be on the board (440 x 300).
constexpr float kLineWidth = 380;

// The bitmap font has the printable ASCII letters only; any other byte of a
// folder's name shows as "?" (a UTF-8 letter as one).
std::string printable(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else if (c >= 0xC0 || c < 0x80) {
            out += '?';
        } // continuation bytes of a UTF-8 letter add nothing
    }
    return out;
}

// The home folder as "~", as a desktop player knows it.
std::string shortFolder(const std::string& folder) {
    const char* home = std::getenv("HOME");
    if (home && *home && folder.rfind(home, 0) == 0) return "~" + folder.substr(std::strlen(home));
    return folder;
}

void addLine(Node* board, const std::string& text, float y) {
    auto label = Label::createWithBMFont(fonts::kPurse, printable(text));
    label->setPosition(board->getContentSize().width / 2, y);
    const float width = label->getContentSize().width;
    if (width > kLineWidth) label->setScale(kLineWidth / width);
    board->addChild(label.get(), 1);
}

} // namespace

void ScreenshotNoticeLayer::shareScreenshot() {
    const HarnessOptions& launched = HarnessOptions::launched();
    const std::string folder = orchard::ScreenshotFolder::choose(
        launched.dataDir, [](const char* name) { return std::getenv(name); }, launched.headless);
    const std::string path = orchard::ScreenshotFolder::freshPath(folder, std::time(nullptr));
    orchard::DesktopServices::instance().captureScreen(path, [path](const std::string& error) {
        if (!error.empty()) logWarning("screenshot " + path + ": " + error);
        Director* director = Director::getInstance();
        Scene* scene = director ? director->getRunningScene() : nullptr;
        if (scene) create(error.empty() ? path : std::string())->openIn(scene, kDialogZ);
    });
}

RefPtr<ScreenshotNoticeLayer> ScreenshotNoticeLayer::create(const std::string& path) {
    return makeRef<ScreenshotNoticeLayer>(path);
}

ScreenshotNoticeLayer::ScreenshotNoticeLayer(std::string path)
    : DialogLayer("ScreenshotNoticeLayer"), path_(std::move(path)) {
    addBackdrop();
    auto board = Sprite::create("ShotNotice_Board.png");
    const Size size = board->getContentSize();
    addChild(board.get(), 1);
    dropIn(board.get(), kBoardAbove, {kBoardPlace.x, kBoardPlace.y - 10}, kBoardPlace, 0.25f, 0.1f);
    setSlideOut(board.get(), kBoardAbove, 0.3f);

    if (isSaved()) {
        auto words = Sprite::create(LocalisedPicture::name("ShotNotice_Saved.png"));
        words->setPosition(size.width / 2, 190);
        board->addChild(words.get(), 1);
        const std::filesystem::path file(path_);
        addLine(board.get(), shortFolder(file.parent_path().string()), 135);
        addLine(board.get(), file.filename().string(), 100);
    } else {
        auto words = Sprite::create(LocalisedPicture::name("ShotNotice_Failed.png"));
        words->setPosition(size.width / 2, 150);
        board->addChild(words.get(), 1);
    }

    auto closeButton =
        MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed, [this](Node*) {
            MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
            this->close(0);
        });
    closeButton->setPosition(size.width - 40, size.height - 45);
    auto menu = Menu::create({closeButton.get()});
    menu->setPosition(0, 0);
    board->addChild(menu.get(), 2);

    MusicPlayManager::instance()->playSoundEffect(sounds::kSlide);
    scheduleOnce([this](float) { this->close(0); }, kShownSec, "CloseNotice");
}
