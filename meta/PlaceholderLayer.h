#pragma once
// PlaceholderLayer: a plain screen standing in for one that is not built yet.
// It shows one line of text; the back key returns to the main menu.

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

#include <string>

class PlaceholderLayer : public grove::Layer {
  public:
    static grove::RefPtr<grove::Scene> scene(const std::string& text);

    bool init(const std::string& text);
    void onBackKey() override;
    const std::string& getText() const { return text_; }

  private:
    PlaceholderLayer() = default;
    std::string text_;
};
