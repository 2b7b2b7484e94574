#include "app/ContentErrorNotice.h"

#include "app/StartupNoticeText.h"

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

    addStartupNoticeText(notice.get(), text);
    return notice;
}

bool ContentErrorNotice::onTouchBegan(Touch& touch) {
    DialogLayer::onTouchBegan(touch);
    close();
    return true;
}
