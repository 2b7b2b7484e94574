// Skeletal animations: a set registered from its file triple, bones posed
// by the animation played at a known time, loop and one-shot ends, and
// names or indices that are not there.
#include "engine/render/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Content.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cmath>

namespace grove {
namespace {

constexpr float kFrameSec = 1 / 60.f;

// Counts lines, not occurrences, so a line naming the needle twice counts once. A last line
// without a newline counts too, as its end is set to the end of the log.
size_t linesMentioning(const std::string& log, const std::string& needle) {
    size_t n = 0, start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        if (log.substr(start, end - start).find(needle) != std::string::npos) ++n;
        start = end + 1;
    }
    return n;
}

// Sets up a running scene with the Blink animations registered. The content root is set before the
// registration, which looks for its files under it. The manager is shared by the whole process, so
// it is emptied on both entry and exit, and no test sees another's armatures.
struct Stage {
    Director director;
    RefPtr<Scene> scene = Scene::create();
    Stage() {
        Content::setRoot(std::string(ORCHARD_TEST_FIXTURES) + "/widgets");
        ArmatureDataManager::getInstance()->removeAll();
        ArmatureDataManager::getInstance()->addArmatureFileInfo("Blink");
        director.runWithScene(scene);
        director.mainLoopStep(kFrameSec);
    }
    ~Stage() { ArmatureDataManager::getInstance()->removeAll(); }
    // Whole frames adding up to sec (times here are multiples of 1/60 s).
    void run(float sec) {
        // Rounds because the division may land just under a whole number: 0.35 s is 21 frames, and
        // cutting off the fraction could make it 20.
        const int frames = static_cast<int>(std::lround(sec / kFrameSec));
        for (int i = 0; i < frames; ++i)
            director.mainLoopStep(kFrameSec);
    }
};

TEST(Armature, ATripleRegistersEveryArmatureOfItsDescription) {
    Stage s;
    auto* m = ArmatureDataManager::getInstance();
    EXPECT_TRUE(m->isRegistered("Export/Blink.ExportJson"));
    ASSERT_NE(m->getArmatureData("Blink"), nullptr);
    EXPECT_NE(m->getArmatureData("Wink"), nullptr);
    // Animations are found by their own index, not by position: the two here are 0 and 2, as
    // played in the tests below.
    EXPECT_EQ(m->getArmatureData("Blink")->animations.size(), 2u);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("Blink_lid.png"), nullptr);
    // Again: nothing new, nothing replaced.
    EXPECT_EQ(m->addArmatureFileInfo("Export/Blink0.png", "Export/Blink0.plist",
                                     "Export/Blink.ExportJson"),
              0);
}

TEST(Armature, PlayedByIndexTheBonesFollowTheirKeys) {
    Stage s;
    RefPtr<Armature> a = Armature::create("Blink");
    ASSERT_TRUE(a->hasData());
    a->setPosition(200, 300);
    s.scene->addChild(a);
    std::vector<MovementEventType> events;
    // Set before playing, because Start must be among the recorded events.
    a->getAnimation()->setMovementEventCallFunc([&](Armature* who, MovementEventType t, int index) {
        EXPECT_EQ(who, a.get());
        EXPECT_EQ(index, 2);
        events.push_back(t);
    });
    a->getAnimation()->playWithIndex(2);
    ASSERT_EQ(a->getBones().size(), 2u);
    Sprite* eye = a->getBones()[0].get();
    Sprite* lid = a->getBones()[1].get();
    EXPECT_EQ(eye->getContentSize(), Size(8, 8)); // its sheet frame
    EXPECT_EQ(eye->getLocalZOrder(), 1);
    // First pose at once.
    EXPECT_FLOAT_EQ(eye->getPositionX(), 10.f);
    EXPECT_EQ(lid->getOpacity(), 0); // before its first key it holds that key

    s.run(0.35f); // eye 70% from 10 to 20; lid 40% of its keys from 0.25 s to 0.5 s
    EXPECT_NEAR(eye->getPositionX(), 17.f, 0.01f);
    EXPECT_NEAR(lid->getPositionY(), 3.2f, 0.01f);
    // Opacity goes from 0 to 255 between the lid's keys, and 40% of 255 is 102.
    EXPECT_NEAR(lid->getOpacity(), 102, 1);
    EXPECT_TRUE(a->getAnimation()->isPlaying());

    s.run(0.5f); // past its 0.5 s: a one-shot holds its last pose
    EXPECT_FLOAT_EQ(eye->getPositionX(), 20.f);
    EXPECT_EQ(lid->getOpacity(), 255);
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    // The exact list also shows that a one-shot sends no LoopComplete and that Complete comes
    // once, although frames ran on after the end.
    EXPECT_EQ(events, (std::vector<MovementEventType>{MovementEventType::Start,
                                                      MovementEventType::Complete}));
}

TEST(Armature, ALoopWrapsAndTheLoopFlagOverridesTheDescription) {
    Stage s;
    RefPtr<Armature> a = Armature::create("Blink");
    s.scene->addChild(a);
    int wraps = 0;
    a->getAnimation()->setMovementEventCallFunc([&](Armature*, MovementEventType t, int) {
        // The comparison adds 1 for a wrap and 0 for other events.
        wraps += t == MovementEventType::LoopComplete;
    });
    a->getAnimation()->playWithIndex(0); // loops by its description
    // The loop lasts 1 s, so 2.25 s makes two wraps and ends a quarter of the way through the
    // third pass.
    s.run(2.25f);
    Sprite* eye = a->getBones()[0].get();
    EXPECT_EQ(wraps, 2);
    EXPECT_NEAR(eye->getPositionX(), 10.f, 0.01f); // 0.25 of the way to 40
    EXPECT_NEAR(eye->getPositionY(), -5.f, 0.01f);
    EXPECT_NEAR(eye->getScaleX(), 1.25f, 0.01f);
    EXPECT_NEAR(eye->getRotation(), 22.5f, 0.01f);
    EXPECT_NEAR(eye->getOpacity(), 205, 1);

    // The second argument 0 turns looping off for this play, though the description asks for it.
    // After 1.5 s the animation has passed its 1 s end and holds the last key at x = 40.
    a->getAnimation()->playWithIndex(0, 0); // once only
    s.run(1.5f);
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_FLOAT_EQ(a->getBones()[0]->getPositionX(), 40.f);
}

TEST(Armature, TimeRunsOnlyOnStage) {
    Stage s;
    RefPtr<Armature> a = Armature::create("Blink");
    a->getAnimation()->playWithIndex(2);
    // This time must not count. If it did, the next 0.25 s would end the 0.5 s animation at x = 20
    // instead of its midpoint, 15.
    s.run(0.25f); // not added yet
    EXPECT_FLOAT_EQ(a->getBones()[0]->getPositionX(), 10.f);
    s.scene->addChild(a);
    s.run(0.25f);
    EXPECT_NEAR(a->getBones()[0]->getPositionX(), 15.f, 0.01f);
}

TEST(Armature, UnknownNamesAndIndicesShowNothingLoggedOnce) {
    Stage s;
    testing::internal::CaptureStderr();
    // Three separate armatures ask for the same unknown name, so logging once must be remembered
    // outside the single armature.
    for (int i = 0; i < 3; ++i) {
        RefPtr<Armature> ghost = Armature::create("NoSuchAnimation");
        EXPECT_FALSE(ghost->hasData());
        ghost->getAnimation()->playWithIndex(0);
        EXPECT_TRUE(ghost->getBones().empty());
        EXPECT_FALSE(ghost->getAnimation()->isPlaying());
        // Added to the scene so that the frames run below also update armatures without data.
        s.scene->addChild(ghost);
    }
    RefPtr<Armature> a = Armature::create("Blink");
    s.scene->addChild(a);
    a->getAnimation()->playWithIndex(2);
    EXPECT_EQ(a->getBones().size(), 2u);
    for (int i = 0; i < 3; ++i) {
        a->getAnimation()->playWithIndex(7);
        // A bad index takes away the bones of the animation shown before, both from the list and
        // from the child nodes.
        EXPECT_TRUE(a->getBones().empty());
        EXPECT_EQ(a->getChildrenCount(), 0u);
    }
    // Runs before the log is read, so a message repeated in each frame would show in the counts.
    s.run(0.5f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesMentioning(log, "NoSuchAnimation"), 1u) << log;
    EXPECT_EQ(linesMentioning(log, "animation 7"), 1u) << log;
    // A good index afterwards shows the bones again.
    a->getAnimation()->playWithIndex(0);
    // Animation 0 has one bone where animation 2 had two, so this also shows that the list was
    // rebuilt.
    EXPECT_EQ(a->getBones().size(), 1u);
}

TEST(Armature, BadDescriptionsAreNamedAndSkipped) {
    auto* m = ArmatureDataManager::getInstance();
    m->removeAll();
    // Here logged is a piece of text the message must contain, and registered counts armatures,
    // not animations. KeysBackInTime therefore expects 1: one of its animations is dropped, but
    // the armature is still registered.
    struct Case {
        const char* name;
        const char* json;
        const char* logged;
        int registered;
    } cases[] = {
        {"NotJson", "{\"format\": ", "not valid JSON", 0},
        {"WrongFormat", R"({"format": "other", "armatures": []})", "format", 0},
        {"NoName", R"({"format": "orchard-armature-1", "armatures": [{"animations": []}]})", "name",
         0},
        {"KeysBackInTime",
         R"({"format": "orchard-armature-1", "armatures": [{"name": "Back", "animations": [
             {"index": 0, "durationSec": 1, "bones": [{"frame": "f.png",
               "keys": [{"t": 0.5}, {"t": 0.1}]}]},
             {"index": 1, "durationSec": 1, "bones": []}]}]})",
         "bone 0: key 1", 1},
        // Both used to escape as an exception (a crash at launch) or convert
        // a number beyond int's range.
        {"FormatNotText", R"({"format": ["orchard-armature-1"], "armatures": []})", "format", 0},
        {"HugeZ",
         R"({"format": "orchard-armature-1", "armatures": [{"name": "HugeZ", "animations": [
             {"index": 0, "durationSec": 1, "bones": [{"frame": "f.png", "z": 1e30,
               "keys": [{"t": 0}]}]}]}]})",
         "\"z\" is out of range", 1},
        {"TextForANumber",
         R"({"format": "orchard-armature-1", "armatures": [{"name": "Text", "animations": [
             {"index": 0, "durationSec": "long", "bones": []}]}]})",
         "durationSec", 1},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        // The second argument is the name the log must give as the source, so that a bad file can
        // be found.
        const int n = m->addArmatureDataFromJson(c.json, std::string(c.name) + ".ExportJson");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(n, c.registered) << c.name;
        EXPECT_NE(log.find(std::string(c.name) + ".ExportJson"), std::string::npos) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << ": " << log;
    }
    // The well-formed animation of a half-bad armature is kept.
    ASSERT_NE(m->getArmatureData("Back"), nullptr);
    // Animation 0 has keys at 0.5 and then 0.1; key 1 goes back in time, so the whole animation is
    // dropped, while animation 1 remains.
    EXPECT_EQ(m->getArmatureData("Back")->animations.count(0), 0u);
    EXPECT_EQ(m->getArmatureData("Back")->animations.count(1), 1u);

    testing::internal::CaptureStderr();
    // The short form builds the file names from the base name, as the path expected in the log
    // shows. Missing files register nothing and raise no exception.
    EXPECT_EQ(m->addArmatureFileInfo("Missing"), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Export/Missing.ExportJson"), std::string::npos) << log;
    // This test has no Stage to clean up after it, so it empties the shared manager itself.
    m->removeAll();
}

} // namespace
} // namespace grove
