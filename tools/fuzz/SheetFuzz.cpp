// Sprite-sheet descriptions: loaded by name as the game loads its sheets
// (the picture they name is the game's own when it exists), then every
// frame made into a sprite and drawn.

#include "tools/fuzz/FuzzSupport.h"
#include "tools/fuzz/FuzzTargets.h"

#include "engine/platform/Plist.h"
#include "engine/platform/PlistCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

#include <string_view>

int fuzzOneSheet(const uint8_t* data, size_t size) {
    fuzzsupport::InputScope scope;
    fuzzsupport::Canvas canvas;
    grove::SpriteFrameCache* cache = grove::SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    // Parsed files are kept by path (every input has the same one) and only
    // read again when the file looks changed: an input of the same size
    // written within the clock's tick would look the same.
    grove::PlistCache::clear();
    fuzzsupport::writeInput("fuzz-sheet.plist", data, size);
    cache->addSpriteFramesWithFile("fuzz-sheet.plist");
    // The frames' names as the description lists them (and their aliases).
    const grove::PlistLoad load = grove::parsePlist(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz-sheet.plist");
    if (const grove::PlistValue* frames = load.ok ? load.root.find("frames") : nullptr) {
        for (const auto& [name, entry] : frames->asDict()) {
            if (grove::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
                auto sprite = grove::Sprite::createWithSpriteFrame(frame);
                (void)sprite->getBoundingBox();
                canvas.draw(*sprite);
            }
        }
    }
    cache->removeSpriteFrames();
    return 0;
}
