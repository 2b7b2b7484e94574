#pragma once
// WindowScreenshot: the window's screenshot for the share button. A window's
// pixels are only readable while a frame is drawn, so a capture adds a node
// on top of the running scene that reads what lies drawn under it (the whole
// frame) when the next frame is drawn, writes it as a PNG, and then, on the
// next step, leaves the scene and reports. Main thread only; needs the
// director's renderer.

#include <functional>
#include <string>

class WindowScreenshot {
  public:
    // Saves the next frame drawn at path; done("" or what failed) is called
    // once, from the frame loop, after that frame.
    static void capture(const std::string& path, std::function<void(const std::string&)> done);
};
