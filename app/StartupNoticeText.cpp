#include "app/StartupNoticeText.h"

#include "app/StartupContent.h"
#include "engine/core/LayerColor.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Label.h"

using namespace grove;

void addStartupNoticeText(Node* notice, const std::string& text) {
    notice->addChild(LayerColor::create({40, 16, 24, 235}, 480, 800), 0);
    for (const std::string& font : StartupContent::fonts()) {
        // BitmapFont::get logs a missing font once; the next one is tried.
        if (!BitmapFont::get(font)) continue;
        auto label = Label::createWithBMFont(font, text, TextHAlignment::Center);
        label->setPosition(240, 400);
        // Long file names and folder paths still fit the 480-point screen.
        const float width = label->getContentSize().width;
        if (width > 460) label->setScale(460 / width);
        notice->addChild(label, 1);
        break;
    }
}
