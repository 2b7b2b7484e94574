/*
 * Gives each fuzz entry a folder, log settings and a small canvas to run one input in. InputScope
 * points Content at the folder that contentFolder() makes on first use and keeps for the process.
 * writeInput() places the input among the links there, so loaders can find it by name, and Canvas
 * draws what was loaded.
 */
#include "tools/fuzz/FuzzSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/Content.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererFactory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzzsupport {

namespace fs = std::filesystem;

namespace {

std::string& folderPath() {
    static std::string path;
    return path;
}

void removeFolder() {
    std::error_code ec;
    // The error code keeps a failed removal from throwing at exit. Links are removed, not what
    // they point to.
    if (!folderPath().empty()) fs::remove_all(folderPath(), ec);
}

} // namespace

std::string gameContentFolder() {
    if (const char* dir = std::getenv("ORCHARD_FUZZ_CONTENT"); dir && *dir) return dir;
    return grove::Content::defaultRoot();
}

const std::string& contentFolder() {
    std::string& path = folderPath();
    if (!path.empty()) return path;
    std::string tmpl = (fs::temp_directory_path() / "orchard-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort(); // no fuzzing without a folder to write to
    path = tmpl;
    // folderPath()'s static string was built before this registration, so it is destroyed only
    // after removeFolder() has run.
    std::atexit(removeFolder);
    // Links rather than copies: the pictures a sheet or font names are found
    // as the game finds them, at no cost per input.
    std::error_code ec;
    // If the game's folder cannot be opened, the loop runs zero times and inputs have no game
    // content beside them.
    for (const auto& entry : fs::directory_iterator(gameContentFolder(), ec))
        fs::create_symlink(entry.path(), fs::path(path) / entry.path().filename(), ec);
    return path;
}

std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = contentFolder() + "/" + name;
    std::error_code ec;
    fs::remove(path, ec); // a link of the same name must not write through
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

namespace {
constexpr int kCanvasSidePx = 96;
}

Canvas::Canvas() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    grove::RendererOptions options;
    options.backend = grove::RendererBackend::Software;
    options.widthPx = options.heightPx = kCanvasSidePx;
    options.designSize = {kCanvasSidePx, kCanvasSidePx};
    renderer_ = grove::createRenderer(options);
    if (renderer_ && !renderer_->drawsPixels()) renderer_.reset();
}

Canvas::~Canvas() = default;

void Canvas::draw(grove::Node& node) {
    if (!renderer_) return;
    const grove::Vec2 at = node.getPosition();
    node.setPosition(kCanvasSidePx / 2, kCanvasSidePx / 2);
    renderer_->beginFrame({0, 0, 0, 255});
    node.visit(*renderer_, grove::Affine::identity(), 255);
    renderer_->endFrame();
    node.setPosition(at);
}

InputScope::InputScope() : previousRoot_(grove::Content::getRoot()) {
    grove::setWarningsPrinted(false);
    grove::setLogQuiet(true);
    grove::Content::setRoot(contentFolder());
}

// Only the root was saved. The log settings go back to fixed values, so a scope nested in another
// would end the outer one's quiet.
InputScope::~InputScope() {
    grove::Content::setRoot(previousRoot_);
    grove::setWarningsPrinted(true);
    grove::setLogQuiet(false);
}

} // namespace fuzzsupport
