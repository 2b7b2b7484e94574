#pragma once
// ScreenshotNoticeLayer: the desktop edition's share. shareScreenshot()
// saves the frame on view as a PNG in the desktop's pictures folder
// (ScreenshotFolder: the XDG pictures folder, else ~/Pictures, else the data
// folder) through the desktop services' screen capture, and then opens this
// notice on the running scene: where the file went (its folder, with the
// home folder as "~", and its name) or that it could not be saved. A modal
// dialog in the frame the map's dialogs use; it closes with its close
// button, the back key, or by itself after kShownSec.
//
// The desktop services call shareScreenshot() when the game asks to share
// (the menu's share button). Main thread only.

#include "engine/ui/DialogLayer.h"

#include <string>

class ScreenshotNoticeLayer : public grove::DialogLayer {
  public:
    static constexpr float kShownSec = 6.0f;

    // Takes the screenshot and tells where it went (or that it failed).
    static void shareScreenshot();
    // path: the file written, or "" when it could not be saved.
    static grove::RefPtr<ScreenshotNoticeLayer> create(const std::string& path);
    explicit ScreenshotNoticeLayer(std::string path);

    // --- state the harness and tests read ----------------------------------
    bool isSaved() const { return !path_.empty(); }
    const std::string& getPath() const { return path_; }

  private:
    std::string path_;
};
