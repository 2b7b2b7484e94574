#include "app/WindowScreenshot.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"

#include <utility>

using namespace grove;

namespace {

// Above every layer and the service overlays.
constexpr int kCaptureZ = 2000000;

class CaptureNode : public Node {
  public:
    CaptureNode(std::string path, std::function<void(const std::string&)> done)
        : path_(std::move(path)), done_(std::move(done)) {}

    void draw(Renderer& renderer, const Affine&, uint8_t) override {
        if (taken_) return;
        taken_ = true;
        Image image;
        if (!renderer.readPixels(image) || image.width <= 0)
            error_ = "the " + renderer.name() + " renderer keeps no pixels";
        else
            PngWriter::write(path_, image, error_);
        // The tree must not change while it is drawn: report on the next step.
        scheduleOnce([this](float) { finish(); }, 0, "WindowScreenshot");
    }

  private:
    void finish() {
        RefPtr<Node> keep(this);
        auto done = std::move(done_);
        const std::string error = error_;
        removeFromParent(true);
        if (done) done(error);
    }

    std::string path_;
    std::function<void(const std::string&)> done_;
    std::string error_;
    bool taken_ = false;
};

} // namespace

void WindowScreenshot::capture(const std::string& path,
                               std::function<void(const std::string&)> done) {
    Director* director = Director::getInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene || !director->getRenderer()) {
        if (done) done("no window to capture");
        return;
    }
    scene->addChild(makeRef<CaptureNode>(path, std::move(done)).get(), kCaptureZ);
    director->requestRedraw();
}
