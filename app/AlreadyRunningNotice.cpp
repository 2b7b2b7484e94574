#include "app/AlreadyRunningNotice.h"

#include "app/StartupContent.h"
#include "engine/core/LayerColor.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Label.h"

using namespace grove;

AlreadyRunningNotice::AlreadyRunningNotice() : DialogLayer("AlreadyRunningNotice") {}

std::string AlreadyRunningNotice::logLine(const std::string& dataDir) {
    return "the game is already running with the data folder " + dataDir +
           "; this one ends without reading or saving progress";
}

RefPtr<AlreadyRunningNotice> AlreadyRunningNotice::create(const std::string& dataDir) {
    auto notice = makeRef<AlreadyRunningNotice>();
    notice->text_ = "The game is already running\nwith this save folder:\n" + dataDir +
                    "\n\nPlease go on playing there.\nTap to close this window.";
    notice->addChild(LayerColor::create({40, 16, 24, 235}, 480, 800), 0);
    for (const std::string& font : StartupContent::fonts()) {
        if (!BitmapFont::get(font)) continue;
        auto label = Label::createWithBMFont(font, notice->text_, TextHAlignment::Center);
        label->setPosition(240, 400);
        // A long folder path still fits the 480-point screen.
        const float width = label->getContentSize().width;
        if (width > 460) label->setScale(460 / width);
        notice->addChild(label, 1);
        break;
    }
    return notice;
}

bool AlreadyRunningNotice::onTouchBegan(Touch& touch) {
    DialogLayer::onTouchBegan(touch);
    close();
    return true;
}
