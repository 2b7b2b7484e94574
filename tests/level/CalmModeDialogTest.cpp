// Calm mode in the dialogs: the result screen's stars, word and buttons come
// to rest without popping past their resting scale or rising past their
// resting place. Without calm mode the same screen overshoots, which proves
// the watch below sees a pop when there is one.

#include "engine/ui/DialogLayer.h"
#include "tests/level/LevelDialogTestSupport.h"

#include <map>

using namespace leveltest;

namespace {

// Where a node started and how far each way it went.
struct Travel {
    float firstScale = 0, leastScale = 1e9f, mostScale = -1e9f;
    float firstY = 0, leastY = 1e9f, mostY = -1e9f;
};

// How far a path went past its end, on the far side from its start.
float past(float first, float least, float most, float rest) {
    return first <= rest ? most - rest : rest - least;
}

struct Overshoot {
    float scale = 0;  // the most any node's scale went past where it rests
    float points = 0; // the most any node moved past where it rests
    int watched = 0;  // nodes still on the screen at the end
};

void visit(grove::Node* node, std::map<grove::RefPtr<grove::Node>, Travel>& seen) {
    auto [at, isNew] = seen.try_emplace(grove::RefPtr<grove::Node>(node));
    Travel& t = at->second;
    const float scale = node->getScale(), y = node->getPosition().y;
    if (isNew) {
        t.firstScale = scale;
        t.firstY = y;
    }
    t.leastScale = std::min(t.leastScale, scale);
    t.mostScale = std::max(t.mostScale, scale);
    t.leastY = std::min(t.leastY, y);
    t.mostY = std::max(t.mostY, y);
    for (const auto& child : node->getChildren())
        visit(child.get(), seen);
}

// A three-star win, watched every frame until its buttons have risen.
Overshoot watchTheResultScreen(bool calm) {
    LevelHarness h(std::vector<Level>(3, plainLevel()), 7, {{"CalmMode", calm ? 1 : 0}});
    h.open(1);
    h.win(3);
    EXPECT_EQ(h.dialogs(), std::vector<std::string>{"CompleteGameLayer"});
    grove::RefPtr<grove::Node> screen(grove::DialogLayer::topDialog());
    std::map<grove::RefPtr<grove::Node>, Travel> seen;
    for (int f = 0; f < 3 * 60; ++f) {
        visit(screen.get(), seen);
        h.runner().advanceFrames(1);
    }
    Overshoot out;
    for (const auto& [node, travel] : seen) {
        if (!node->getParent()) continue; // gone: it has no resting place
        ++out.watched;
        const Travel& t = travel;
        out.scale =
            std::max(out.scale, past(t.firstScale, t.leastScale, t.mostScale, node->getScale()));
        out.points = std::max(out.points, past(t.firstY, t.leastY, t.mostY, node->getPosition().y));
    }
    return out;
}

} // namespace

TEST(CalmModeDialogs, TheResultScreenComesToRestWithoutPassingIt) {
    const Overshoot calm = watchTheResultScreen(true);
    EXPECT_GT(calm.watched, 5);
    EXPECT_LE(calm.scale, 0.001f);
    EXPECT_LE(calm.points, 0.5f);
}

TEST(CalmModeDialogs, WithoutItTheResultScreenPopsAndBounces) {
    const Overshoot lively = watchTheResultScreen(false);
    EXPECT_GT(lively.scale, 0.1f);
    EXPECT_GT(lively.points, 5.0f);
}
