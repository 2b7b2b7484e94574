#include "app/SaveFailedNotice.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

using grove::Label;
using grove::Vec2;

namespace {

constexpr const char* kFont = "Select_Font_StarTotal.fnt";

} // namespace

SaveFailedNotice::SaveFailedNotice() : DialogLayer("SaveFailedNotice") {}

grove::RefPtr<SaveFailedNotice> SaveFailedNotice::create(const std::string& reason) {
    auto notice = grove::makeRef<SaveFailedNotice>();
    notice->init(reason);
    return notice;
}

bool SaveFailedNotice::init(const std::string& reason) {
    reason_ =
        reason.size() > kMaxReasonChars ? reason.substr(0, kMaxReasonChars - 3) + "..." : reason;
    addBackdrop("OG_Win_Black.png", 160, 0.2f);
    // The title is a picture in the player's language; the reason is the system's own words.
    auto title = grove::Sprite::create("SaveFailedTxt.png");
    title->setPosition(Vec2(240, 420));
    addChild(title);
    if (!reason_.empty()) {
        auto why = Label::createWithBMFont(kFont, reason_, grove::TextHAlignment::Center);
        why->setPosition(Vec2(240, 370));
        why->setScale(0.7f);
        addChild(why);
    }
    scheduleOnce([this](float) { close(); }, kShowSec, "SaveFailedNoticeClose");
    return true;
}
