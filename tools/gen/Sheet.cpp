/*
 * Packs a set of images into one PNG sheet and writes a plist saying where each image landed. The
 * frames are sorted and given places on shelves, then drawn, saved and described, so the positions
 * are fixed before a pixel is drawn. The PNG is written first, and a failure there stops the plist
 * from being written. The functions report failure by returning false and pass the error pointer
 * down the chain.
 */
#include "tools/gen/Content.h"

#include "engine/platform/Plist.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace orchard_content {

// A bare file name has an empty parent, so nothing is created and the call succeeds. Folders that
// already exist are not an error either.
bool makeParentDirs(const std::string& path, std::string* error) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) {
        if (error) *error = parent.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool writeTextFile(const std::string& path, const std::string& text, std::string* error) {
    if (!makeParentDirs(path, error)) return false;
    // Binary mode keeps the bytes exactly as given, which matters because encoded audio is written
    // through here too.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A stream that failed to open ignores the write and stays failed, so this test also catches a
    // bad path.
    if (!out) {
        if (error) *error = path + ": cannot write";
        return false;
    }
    return true;
}

// The frames come in by value, so sorting them leaves the caller's list alone. The first frame's
// scale is applied to the whole sheet, so a set must share one scale.
bool writeSheet(const std::string& outDir, const std::string& pngName, const std::string& plistName,
                std::vector<SheetFrame> frames, std::string* error) {
    constexpr int kMaxWidth = 2048, kPad = 2;
    int rowWidth = kPad;
    for (const SheetFrame& f : frames)
        rowWidth += f.image->width() + kPad;
    // Rounds up to a multiple of 4. Frames 50 and 30 wide need 2 + 52 + 32 = 86, which becomes 88.
    const int kWidth = std::min(kMaxWidth, (rowWidth + 3) / 4 * 4);
    // Tallest first means the first frame on a shelf sets its height and little space is lost
    // below the others. The name settles ties, so the layout does not depend on input order.
    std::sort(frames.begin(), frames.end(), [](const SheetFrame& a, const SheetFrame& b) {
        if (a.image->height() != b.image->height()) return a.image->height() > b.image->height();
        return a.name < b.name;
    });
    struct Placed {
        int x, y;
    };
    std::vector<Placed> at(frames.size());
    int x = kPad, y = kPad, shelf = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        int w = frames[i].image->width(), h = frames[i].image->height();
        if (x + w + kPad > kWidth) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        at[i] = {x, y};
        x += w + kPad;
        shelf = std::max(shelf, h);
    }
    // With no frames this is 2 + 0 + 2, giving an empty 4 by 4 sheet.
    int height = y + shelf + kPad;
    height = (height + 3) / 4 * 4;
    // Frames of the 2x set make a 2x sheet: laid out in units as above, described in its pixels.
    const int scale = frames.empty() ? 1 : frames.front().image->scale();
    // The draw scale is shared state, so it is changed only while the sheet is constructed and put
    // back at once.
    const int previousScale = drawScale();
    setDrawScale(scale);
    Image sheet(kWidth, height);
    setDrawScale(previousScale);
    cairo_t* cr = sheet.cr();
    // Copies pixels with their alpha instead of blending them over the sheet.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (size_t i = 0; i < frames.size(); ++i) {
        cairo_set_source_surface(cr, frames[i].image->surface(), at[i].x, at[i].y);
        cairo_rectangle(cr, at[i].x, at[i].y, frames[i].image->width(), frames[i].image->height());
        cairo_fill(cr);
    }
    std::string pngPath = outDir + "/" + pngName;
    if (!makeParentDirs(pngPath, error) || !sheet.savePng(pngPath, error)) return false;

    // frames in name order so the description reads (and diffs) well
    std::vector<size_t> order(frames.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indices are sorted rather than frames, because at[i] belongs to frames[i] and moving the
    // frames would break that pairing.
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return frames[a].name < frames[b].name; });
    using grove::PlistValue;
    PlistValue frameDict = PlistValue::dict();
    for (size_t i : order) {
        // Layout units become pixels here: at scale 2, a 50 by 30 frame at (2,2) is written as
        // {{4,4},{100,60}}.
        int w = frames[i].image->width() * scale, h = frames[i].image->height() * scale;
        std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
        PlistValue f = PlistValue::dict();
        f.set("frame", PlistValue::string("{{" + std::to_string(at[i].x * scale) + "," +
                                          std::to_string(at[i].y * scale) + "}," + size + "}"));
        // Frames are drawn whole and upright, so the offset is zero and the source size equals the
        // frame size.
        f.set("offset", PlistValue::string("{0,0}"));
        f.set("rotated", PlistValue::boolean(false));
        f.set("sourceColorRect", PlistValue::string("{{0,0}," + size + "}"));
        f.set("sourceSize", PlistValue::string(size));
        frameDict.set(frames[i].name, f);
    }
    PlistValue meta = PlistValue::dict();
    meta.set("format", PlistValue::integer(2));
    meta.set("size", PlistValue::string("{" + std::to_string(kWidth * scale) + "," +
                                        std::to_string(height * scale) + "}"));
    // pngName may include a folder, but only its last part is stored.
    meta.set("textureFileName",
             PlistValue::string(std::filesystem::path(pngName).filename().string()));
    PlistValue root = PlistValue::dict();
    root.set("frames", frameDict);
    root.set("metadata", meta);
    return grove::savePlistFile(outDir + "/" + plistName, root, error);
}

} // namespace orchard_content
