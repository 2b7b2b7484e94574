// When a window sends the game to the background: minimised or hidden always,
// out of focus only when the player's setting asks for it.

#include "engine/harness/WindowLifecycle.h"

#include <gtest/gtest.h>

#include <vector>

using grove::WindowLifecycle;
using Event = WindowLifecycle::Event;

namespace {

TEST(WindowLifecycle, BackgroundFollowsVisibilityAndTheFocusSetting) {
    struct Case {
        const char* what;
        bool pauseOnFocusLoss;
        std::vector<Event> events;
        bool background;
    };
    // Being hidden, minimised and out of focus are told apart. Restoring a window does not bring
    // the focus back, so with the setting on it stays in the background; showing it does not undo
    // minimising, but gaining the focus does.
    const std::vector<Case> cases = {
        {"just opened", false, {}, false},
        {"focus lost, setting off: keeps running", false, {Event::FocusLost}, false},
        {"focus lost, setting on: pauses", true, {Event::FocusLost}, true},
        {"focus back, setting on", true, {Event::FocusLost, Event::FocusGained}, false},
        {"minimised", false, {Event::FocusLost, Event::Minimised}, true},
        {"minimised then restored", false, {Event::Minimised, Event::Restored}, false},
        {"restored but still out of focus, setting on",
         true,
         {Event::FocusLost, Event::Minimised, Event::Restored},
         true},
        {"hidden", false, {Event::Hidden}, true},
        {"hidden then shown", false, {Event::Hidden, Event::Shown}, false},
        {"minimised window given the focus comes back",
         false,
         {Event::Minimised, Event::FocusGained},
         false},
        {"shown again while minimised stays away", false, {Event::Minimised, Event::Shown}, true},
    };
    // Each case gets a fresh object, so no state leaks from one to the next. The events are
    // applied in order and only the state after the last one is checked; an empty list checks the
    // starting state.
    for (const Case& c : cases) {
        WindowLifecycle life(c.pauseOnFocusLoss);
        for (Event e : c.events)
            life.apply(e);
        EXPECT_EQ(life.inBackground(), c.background) << c.what;
    }
}

} // namespace
