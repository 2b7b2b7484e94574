#pragma once
// What the fuzz entries share: a content folder of their own that holds the
// input as a file beside the game's content, and a scope that sets the
// process up for one input and puts it back afterwards.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace grove {
class Node;
class Renderer;
} // namespace grove

namespace fuzzsupport {

// For one input: warnings counted but not printed, the info level quiet, and
// Content's root on the fuzz folder; all restored by the destructor.
class InputScope {
  public:
    InputScope();
    ~InputScope();
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;

  private:
    std::string previousRoot_;
};

// A folder made once per process (removed at exit) whose entries link to the
// game's content: $ORCHARD_FUZZ_CONTENT, else the build's content folder.
const std::string& contentFolder();
// Writes the input as contentFolder()/name (name is a plain file name) and
// returns its full path.
std::string writeInput(const std::string& name, const uint8_t* data, size_t size);
// The game's own content folder the fuzz folder links to.
std::string gameContentFolder();
// A small frame of SDL's software renderer (no display needed): draw() puts
// a node at its centre and draws it, so geometry read from a file reaches
// the renderer. Without a renderer draw() does nothing.
class Canvas {
  public:
    Canvas();
    ~Canvas();
    void draw(grove::Node& node);

  private:
    std::unique_ptr<grove::Renderer> renderer_;
};

} // namespace fuzzsupport
