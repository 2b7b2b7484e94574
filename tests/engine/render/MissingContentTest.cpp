// Missing pictures, frames and fonts: the node still exists, draws nothing,
// and the name is logged once however often it is asked for.
#include "RenderTestSupport.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/null/NullRenderer.h"

namespace grove {
namespace {

// Lines of the log that mention needle.
size_t linesMentioning(const std::string& log, const std::string& needle) {
    // A line that names needle twice counts once, since each line is tested as a whole. A last
    // line without a newline ends at log.size(); start then becomes size + 1 and the loop stops.
    // An empty log gives 0.
    size_t n = 0, start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        if (log.substr(start, end - start).find(needle) != std::string::npos) ++n;
        start = end + 1;
    }
    return n;
}

TEST(MissingContent, IsLoggedOnceDrawsNothingAndNeverCrashes) {
    Content::setRoot(testsupport::fixtureDir());
    NullRenderer renderer;
    struct Case {
        const char* name;
        // A factory rather than a ready node, so that each pass asks for the name again, and does
        // so while stderr is captured.
        std::function<RefPtr<Node>()> make;
    } cases[] = {
        {"NoSuchPicture.png", [] { return RefPtr<Node>(Sprite::create("NoSuchPicture.png")); }},
        {"NoSuchFrame.png",
         [] { return RefPtr<Node>(Sprite::createWithSpriteFrameName("NoSuchFrame.png")); }},
        {"NoSuchFont.fnt",
         [] { return RefPtr<Node>(Label::createWithBMFont("NoSuchFont.fnt", "Score 10")); }},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        // Three requests and three frames share one capture, so the count of 1 below covers
        // repeats from creating as well as from visiting.
        for (int i = 0; i < 3; ++i) {
            RefPtr<Node> node = c.make();
            ASSERT_TRUE(node) << c.name;
            EXPECT_EQ(node->getContentSize(), Size()) << c.name;
            renderer.beginFrame({0, 0, 0, 255});
            node->visit(renderer, Affine::identity(), 255);
            renderer.endFrame();
            EXPECT_EQ(renderer.drawCallCount(), 0) << c.name;
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(linesMentioning(log, c.name), 1u) << log;
    }
}

TEST(MissingContent, UnsafeNamesAreRefusedNotOpened) {
    Content::setRoot(testsupport::fixtureDir());
    testing::internal::CaptureStderr();
    // The next test loads sheet.png from this same root; what differs here is the path that climbs
    // out with "..". The sprite must still be made, since getTexture() is called on it.
    RefPtr<Sprite> sprite = Sprite::create("../render/sheet.png");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_NE(log.find("../render/sheet.png"), std::string::npos);
}

TEST(MissingContent, SetSpriteFrameWithAnUnknownNameKeepsThePicture) {
    Content::setRoot(testsupport::fixtureDir());
    RefPtr<Sprite> sprite = Sprite::create("sheet.png");
    ASSERT_TRUE(sprite->getTexture());
    testing::internal::CaptureStderr();
    sprite->setSpriteFrame("NotAFrame.png");
    testing::internal::GetCapturedStderr();
    // The texture must survive the failed swap, and so must the size that came with it, 32 x 8.
    EXPECT_TRUE(sprite->getTexture());
    EXPECT_EQ(sprite->getContentSize(), Size(32, 8));
}

} // namespace
} // namespace grove
