/*
 * Lays out a string in a bitmap font and draws it as textured quads. The setters store their value
 * and run layout, which decodes the text, moves a pen along each line and leaves the quads in the
 * label's own space, together with the content size. draw only transforms those quads and groups
 * them by page, so a change to text, font or alignment shows only after layout has run again.
 */
#include "engine/render/Label.h"

#include <algorithm>

namespace grove {

namespace {

// Decodes UTF-8; a broken sequence yields U+FFFD and moves on one byte.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0) {
            // The lead byte gives the top bits and each following byte adds six: C3 A9 starts as
            // 3, and 3 * 64 + 0x29 is 0xE9.
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // Continuation bytes without a lead byte (80 to BF) and bytes from F8 up end here.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The sequence would run past the end of the string. Checking first keeps the loop below
        // within bounds.
        if (i + static_cast<size_t>(extra) >= s.size() && extra > 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is dropped, so a good character right after it survives: C3
            // followed by 'A' gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

} // namespace

RefPtr<Label> Label::createWithBMFont(const std::string& fntName, const std::string& text,
                                      TextHAlignment alignment) {
    RefPtr<Label> label = makeRef<Label>();
    // Alignment and text are set directly, so that layout runs just once, when the font is set. If
    // the font can't be loaded, the label is still returned, but it is empty.
    label->alignment_ = alignment;
    label->text_ = text;
    label->setBMFontFilePath(fntName);
    return label;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

bool Label::setBMFontFilePath(const std::string& fntName) {
    font_ = BitmapFont::get(fntName);
    layout();
    return font_ != nullptr;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    layout();
}

// Works in two passes, because alignment needs the widest line and the flip needs the total
// height. The first places glyphs from x = 0 with y measured down from their line's top; the
// second shifts each line and turns y upwards.
void Label::layout() {
    markChanged();
    quads_.clear();
    if (!font_) {
        setContentSize({});
        return;
    }
    const float lineHeight = font_->getLineHeight();
    struct Line {
        size_t firstQuad;
        float width;
    };
    // There is at least one line from the start, so lines.back() is valid and an empty text is
    // still one line high.
    std::vector<Line> lines{{0, 0}};
    float pen = 0;
    uint32_t previous = 0;
    for (uint32_t cp : decodeUtf8(text_)) {
        if (cp == '\n') {
            lines.push_back({quads_.size(), 0});
            pen = 0;
            previous = 0;
            continue;
        }
        const BitmapFont::Glyph* g = font_->findGlyph(cp);
        // A character the font lacks takes no room and leaves previous alone, so its neighbours
        // are kerned as if they stood side by side.
        if (!g) continue;
        if (previous) pen += font_->getKerning(previous, cp);
        previous = cp;
        Texture* page = font_->getPage(g->page);
        // A glyph without area or without a page picture gets no quad but still moves the pen
        // below.
        if (page && g->rectPx.size.width > 0 && g->rectPx.size.height > 0) {
            // Glyph rectangles are the font file's, in the normal page's
            // pixels: the page's points, whatever set the page came from.
            const float tw = page->getContentSize().width;
            const float th = page->getContentSize().height;
            GlyphQuad q;
            // y here is the glyph's top, down from the line's top.
            q.local =
                Rect(pen + g->xOffset, g->yOffset, g->rectPx.size.width, g->rectPx.size.height);
            q.uvMin = {g->rectPx.origin.x / tw, g->rectPx.origin.y / th};
            q.uvMax = {g->rectPx.maxX() / tw, g->rectPx.maxY() / th};
            q.page = g->page;
            quads_.push_back(q);
            // The width covers both the glyph's right edge and the pen. With the pen at 10,
            // xOffset 1, width 12 and xAdvance 11, the edge is at 23 and the pen at 21, so the
            // line is 23 wide.
            lines.back().width =
                std::max(lines.back().width, pen + g->xOffset + g->rectPx.size.width);
        }
        pen += g->xAdvance;
        lines.back().width = std::max(lines.back().width, pen);
    }
    float width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.width);
    const float height = lineHeight * static_cast<float>(lines.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        // A line owns the quads from its firstQuad up to the next line's; for an empty line the
        // two are equal and nothing moves.
        const size_t end = li + 1 < lines.size() ? lines[li + 1].firstQuad : quads_.size();
        float shift = 0;
        if (alignment_ == TextHAlignment::Center)
            shift = (width - lines[li].width) * 0.5f;
        else if (alignment_ == TextHAlignment::Right)
            shift = width - lines[li].width;
        const float lineTop = height - lineHeight * static_cast<float>(li);
        for (size_t qi = lines[li].firstQuad; qi < end; ++qi) {
            Rect& r = quads_[qi].local;
            r.origin.x += shift;
            // With two lines of height 20, the second line's top is at 20. A glyph 3 below it and
            // 10 high gets its bottom edge at 20 - 3 - 10 = 7.
            r.origin.y = lineTop - r.origin.y - r.size.height;
        }
    }
    setContentSize({width, height});
}

void Label::draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity) {
    if (!font_ || quads_.empty()) return;
    const Color3B c = getColor();
    const Color4B colour{c.r, c.g, c.b, displayedOpacity};
    // A draw call takes one texture, so glyphs are drawn page by page and not in text order.
    for (int page = 0; page < font_->getPageCount(); ++page) {
        Texture* texture = font_->getPage(page);
        if (!texture) continue;
        vertices_.clear();
        indices_.clear();
        for (const GlyphQuad& q : quads_) {
            if (q.page != page) continue;
            const int base = static_cast<int>(vertices_.size());
            const Rect& r = q.local;
            // Corners run bottom left, bottom right, top right, top left. Local y points up while
            // the picture's v runs down, so the lower edge takes uvMax.y.
            vertices_.push_back(
                {world.apply({r.minX(), r.minY()}), colour, {q.uvMin.x, q.uvMax.y}});
            vertices_.push_back(
                {world.apply({r.maxX(), r.minY()}), colour, {q.uvMax.x, q.uvMax.y}});
            vertices_.push_back(
                {world.apply({r.maxX(), r.maxY()}), colour, {q.uvMax.x, q.uvMin.y}});
            vertices_.push_back(
                {world.apply({r.minX(), r.maxY()}), colour, {q.uvMin.x, q.uvMin.y}});
            // Two triangles share the diagonal from corner 0 to corner 2; the second glyph, with
            // base 4, gives 4, 5, 6 and 4, 6, 7.
            for (int k : {0, 1, 2, 0, 2, 3})
                indices_.push_back(base + k);
        }
        if (!indices_.empty()) {
            renderer.drawTriangles(texture, vertices_.data(), static_cast<int>(vertices_.size()),
                                   indices_.data(), static_cast<int>(indices_.size()),
                                   BlendMode::Alpha);
        }
    }
}

} // namespace grove
