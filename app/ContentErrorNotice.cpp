#include "app/ContentErrorNotice.h"

#include "engine/core/LayerColor.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Label.h"

using namespace grove;

ContentErrorNotice::ContentErrorNotice() : DialogLayer("ContentErrorNotice") {}

RefPtr<ContentErrorNotice>
ContentErrorNotice::create(const std::vector<StartupContent::Problem>& problems) {
    auto notice = makeRef<ContentErrorNotice>();
    std::string text = "Some game files are missing or damaged:\n";
    for (size_t i = 0; i < problems.size() && i < kNamedFiles; ++i)
        text += StartupContent::format(problems[i]) + "\n";
    if (problems.size() > kNamedFiles)
        text += "and " + std::to_string(problems.size() - kNamedFiles) + " more\n";
    // The player's own level file (--levels) is theirs to mend, not a reason to reinstall.
    text += StartupContent::anyInstalled(problems)
                ? "\nPlease reinstall the game.\nTap to go on."
                : "\nPlease check the level file.\nTap to go on.";
    notice->text_ = text;

    notice->addChild(LayerColor::create({40, 16, 24, 235}, 480, 800), 0);
    for (const std::string& font : StartupContent::fonts()) {
        // BitmapFont::get logs a missing font once; the next one is tried.
        if (!BitmapFont::get(font)) continue;
        auto label = Label::createWithBMFont(font, text, TextHAlignment::Center);
        label->setPosition(240, 400);
        // Long file names still fit the 480-point screen.
        const float width = label->getContentSize().width;
        if (width > 460) label->setScale(460 / width);
        notice->addChild(label, 1);
        break;
    }
    return notice;
}

bool ContentErrorNotice::onTouchBegan(Touch& touch) {
    DialogLayer::onTouchBegan(touch);
    close();
    return true;
}
