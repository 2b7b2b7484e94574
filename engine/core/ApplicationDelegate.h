#pragma once
// The game's side of the application life cycle. The runner (window or
// headless) creates the director, then calls these at the moments named.

namespace grove {

class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    // Once, after the director exists. Returns false to abort the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    // The application leaves the foreground (window lost focus or minimised).
    virtual void applicationDidEnterBackground() = 0;
    // The application is back in the foreground.
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace grove
