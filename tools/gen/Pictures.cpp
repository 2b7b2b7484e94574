#include "tools/gen/Pictures.h"

#include "tools/gen/DrawnWords.h"
#include "tools/gen/PictureKit.h"

namespace orchard_content {

// The registry of every picture: each screen's file adds its own drawers, the pictures with
// words to `w`, the rest to `m`.
namespace pictures {

namespace {

struct Registries {
    Map plain;
    Words words;
};

Registries& filled() {
    static Registries r = [] {
        Registries out;
        Map& m = out.plain;
        Words& w = out.words;
        registerBoardPictures(m);
        registerStatusPanelPictures(m, w);
        registerDialogFramePictures(m);
        registerResultPictures(m, w);
        registerIntroPictures(m, w);
        registerPausePictures(m, w);
        registerContinuePictures(m, w);
        registerOfferPictures(m, w);
        registerShopPictures(m, w);
        registerWheelPictures(m, w);
        registerMenuPictures(m, w);
        registerMapPictures(m, w);
        registerVolumePictures(m);
        registerDesktopPictures(m);
        // Pictures with words registered in a function of their own.
        registerIntroWords(w);
        registerPauseWords(w);
        registerQuitConfirmWords(w);
        registerDesktopWords(w);
        return out;
    }();
    return r;
}

} // namespace

Map& registry(const PictureContext& ctx) {
    Map& m = filled().plain;
    // pictures drawn from authored content are looked up fresh
    m["level_mode%d_Route%d.png"] = [&ctx](const Nums& n) {
        int page = num(n, 1) - 1;
        std::vector<std::pair<int, int>> pts;
        if (page >= 0 && page < (int)ctx.mapPages.size()) pts = ctx.mapPages[page];
        return routePicture(pts, page);
    };
    return m;
}

// The pictures with words, by base name.
Words& wordsRegistry(const PictureContext& ctx) {
    Words& w = filled().words;
    w["Tutorial_Black_%d_%d.png"] = [&ctx](const Nums& n, const Translate& tr) {
        auto it = ctx.tutorialText.find({num(n, 0), num(n, 1)});
        std::string text = it != ctx.tutorialText.end()
                               ? it->second
                               : "Drag the mouse across 3 or more matching fruits!";
        auto cells = ctx.tutorialCells.find({num(n, 0), num(n, 1)});
        // The board adds an arrow over the status panel on the tips of levels 2, 10 and 73,
        // pointing at one of its counters: their card goes below the panel.
        const int level = num(n, 0);
        const TipCard card =
            level == 2 || level == 10 || level == 73 ? TipCard::BelowPanel : TipCard::OverPanel;
        return fingerWords(tr(text),
                           cells != ctx.tutorialCells.end() ? cells->second
                                                            : std::vector<std::pair<int, int>>{},
                           card);
    };
    return w;
}

} // namespace pictures

using pictures::Map;
using pictures::Nums;
using pictures::registry;
using pictures::Words;
using pictures::wordsRegistry;

std::optional<PictureDrawer> findPictureDrawer(const std::string& pattern,
                                               const PictureContext& context) {
    Words& w = wordsRegistry(context);
    const bool localised = pattern.rfind("L%d_", 0) == 0;
    auto words = w.find(localised ? pattern.substr(4) : pattern);
    if (words != w.end()) {
        LocalisedDrawer inner = words->second;
        const PictureWords* catalogues = context.words;
        return [inner, localised, catalogues](const Nums& n) {
            // English for the base picture and for codes without a language.
            const int code = localised && !n.empty() ? n[0] : 0;
            Nums rest(n.begin() + (localised && !n.empty() ? 1 : 0), n.end());
            DrawnWords::Scope checked;
            return inner(rest, [catalogues, code](const std::string& english) {
                // Numbers and prices read the same everywhere and need no catalogue entry.
                if (!DrawnWords::hasLetters(english)) return english;
                return DrawnWords::clear(catalogues ? catalogues->translate(code, english)
                                                    : english);
            });
        };
    }
    if (localised) return std::nullopt; // a localised picture must have its words
    Map& m = registry(context);
    auto it = m.find(pattern);
    if (it == m.end()) return std::nullopt;
    // A picture without a translation draws no words: any it draws fails the build.
    PictureDrawer plain = it->second;
    return [plain](const Nums& n) {
        DrawnWords::Scope checked;
        return plain(n);
    };
}

bool drawsWords(const std::string& pattern, const PictureContext& context) {
    return wordsRegistry(context).count(pattern) > 0;
}

std::vector<std::pair<std::string, Image>> particleTextures() {
    std::vector<std::pair<std::string, Image>> out;
    {
        Image img(32, 32);
        radialGlow(img.cr(), 16, 16, 16, hex(0xFFFFFF));
        out.emplace_back("Particles/glow.png", std::move(img));
    }
    {
        Image img(32, 32);
        starPath(img.cr(), 16, 16, 15, 5, 4);
        setColor(img.cr(), hex(0xFFFFFF));
        cairo_fill(img.cr());
        radialGlow(img.cr(), 16, 16, 8, hex(0xFFFFFF));
        out.emplace_back("Particles/star.png", std::move(img));
    }
    {
        Image img(24, 32);
        cairo_t* cr = img.cr();
        cairo_move_to(cr, 12, 2);
        // Two mirrored curves run from the tip at (12, 2) to the bottom and back; they bulge to x
        // 19.5 and 4.5, not to the control points at 22 and 2.
        cairo_curve_to(cr, 22, 16, 22, 30, 12, 30);
        cairo_curve_to(cr, 2, 30, 2, 16, 12, 2);
        setColor(cr, hex(0xFFFFFF));
        cairo_fill(cr);
        out.emplace_back("Particles/drop.png", std::move(img));
    }
    {
        Image img(28, 28);
        cairo_t* cr = img.cr();
        cairo_move_to(cr, 4, 8);
        cairo_line_to(cr, 20, 2);
        cairo_line_to(cr, 26, 18);
        cairo_line_to(cr, 10, 26);
        cairo_close_path(cr);
        setColor(cr, hex(0xFFFFFF));
        cairo_fill(cr);
        out.emplace_back("Particles/shard.png", std::move(img));
    }
    return out;
}

} // namespace orchard_content
