#include "app/AlreadyRunningNotice.h"

#include "app/StartupNoticeText.h"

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
    addStartupNoticeText(notice.get(), notice->text_);
    return notice;
}

bool AlreadyRunningNotice::onTouchBegan(Touch& touch) {
    DialogLayer::onTouchBegan(touch);
    close();
    return true;
}
