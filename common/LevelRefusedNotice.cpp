#include "common/LevelRefusedNotice.h"

#include "common/PictureNames.h"
#include "engine/render/Sprite.h"

using namespace grove;

LevelRefusedNotice::LevelRefusedNotice() : DialogLayer("LevelRefusedNotice") {}

LevelRefusedNotice* LevelRefusedNotice::open(Node* parent, int z, int tag) {
    auto notice = makeRef<LevelRefusedNotice>();
    notice->addBackdrop(pictures::kDialogShade, 160, 0.2f);
    auto text = Sprite::create(kPicture);
    text->setPosition(Vec2(240, 400));
    notice->addChild(text);
    notice->openIn(parent, z, tag);
    LevelRefusedNotice* opened = notice.get();
    opened->scheduleOnce([opened](float) { opened->close(); }, kShowSec, "refused_notice");
    return opened;
}
