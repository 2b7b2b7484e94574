#pragma once
// RenderTexture: a node that owns an off-screen target of its own size (one
// pixel per point) and draws it like a sprite (anchor 0.5, 0.5, colour and
// opacity tint, blend mode). Other nodes draw into it during the frame with
// begin()/end(), using getWorldToTargetTransform() to map their design-space
// transform into it; with auto clear on, the target is cleared to the clear
// colour once per frame, before the first drawing into it (or before it is
// shown, if nothing drew into it).

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace grove {

class RenderTexture : public Node {
  public:
    // Null for a non-positive size.
    static RefPtr<RenderTexture> create(int widthPt, int heightPt);

    Texture* getTexture() const { return texture_.get(); }

    void setClearColor(Color4B colour) { clearColor_ = colour; }
    Color4B getClearColor() const { return clearColor_; }
    // On by default.
    void setAutoClear(bool on) { autoClear_ = on; }
    bool isAutoClear() const { return autoClear_; }
    void setBlendMode(BlendMode mode) { blendMode_ = mode; }
    BlendMode getBlendMode() const { return blendMode_; }

    // Directs drawing into the target (clearing it first when due this
    // frame); false when the renderer cannot, and then end() must not follow.
    bool begin(Renderer& renderer);
    // Clears the target now (between begin and end).
    void clear(Renderer& renderer, Color4B colour);
    void end(Renderer& renderer);
    // Design space -> the target's points.
    Affine getWorldToTargetTransform() const;
    // Draws node's subtree into the target at its place on screen.
    void drawNodeInto(Renderer& renderer, Node* node);

    void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) override;

  private:
    RenderTexture() { setAnchorPoint({0.5f, 0.5f}); }
    void clearIfDue(Renderer& renderer);

    RefPtr<Texture> texture_;
    Color4B clearColor_{0, 0, 0, 0};
    bool autoClear_ = true;
    BlendMode blendMode_ = BlendMode::Alpha;
    const Renderer* clearedBy_ = nullptr;
    uint64_t clearedFrame_ = 0;
};

} // namespace grove
