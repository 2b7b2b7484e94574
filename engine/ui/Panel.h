#pragma once
// Panel: a plain widget container of a given size, anchor (0, 0), with an
// optional solid background. Pages of a PageView are panels (or any widget).
// Not touch enabled by default, so touches on its empty parts go through.

#include "engine/ui/Widget.h"

namespace grove {

class Panel : public Widget {
  public:
    static RefPtr<Panel> create(Size size = {});
    Panel();

    // Filled behind the children; alpha 0 (the default) draws nothing.
    void setBackgroundColor(Color4B c) { changeTo(background_, c); }
    Color4B getBackgroundColor() const { return background_; }

    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;

  private:
    Color4B background_{0, 0, 0, 0};
};

} // namespace grove
