#include "tools/gen/Content.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace orchard_content {

void PlistText::indent() {
    out_.append(depth_, '\t');
}
void PlistText::beginDict() {
    if (out_.empty())
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD "
               "PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist "
               "version=\"1.0\">\n";
    indent();
    out_ += "<dict>\n";
    ++depth_;
}
void PlistText::endDict() {
    --depth_;
    indent();
    out_ += "</dict>\n";
}
void PlistText::beginArray() {
    indent();
    out_ += "<array>\n";
    ++depth_;
}
void PlistText::endArray() {
    --depth_;
    indent();
    out_ += "</array>\n";
}
namespace {
std::string escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '&')
            o += "&amp;";
        else if (c == '<')
            o += "&lt;";
        else if (c == '>')
            o += "&gt;";
        else
            o += c;
    }
    return o;
}
} // namespace
void PlistText::key(const std::string& k) {
    indent();
    out_ += "<key>" + escape(k) + "</key>\n";
}
void PlistText::string(const std::string& s) {
    indent();
    out_ += "<string>" + escape(s) + "</string>\n";
}
void PlistText::integer(long long v) {
    indent();
    out_ += "<integer>" + std::to_string(v) + "</integer>\n";
}
void PlistText::real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    indent();
    out_ += std::string("<real>") + buf + "</real>\n";
}
void PlistText::boolean(bool b) {
    indent();
    out_ += b ? "<true/>\n" : "<false/>\n";
}
std::string PlistText::finish() {
    return out_ + "</plist>\n";
}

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
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        if (error) *error = path + ": cannot write";
        return false;
    }
    return true;
}

bool writeSheet(const std::string& outDir, const std::string& pngName, const std::string& plistName,
                std::vector<SheetFrame> frames, std::string* error) {
    constexpr int kMaxWidth = 2048, kPad = 2;
    int rowWidth = kPad;
    for (const SheetFrame& f : frames)
        rowWidth += f.image->width() + kPad;
    const int kWidth = std::min(kMaxWidth, (rowWidth + 3) / 4 * 4);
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
    int height = y + shelf + kPad;
    height = (height + 3) / 4 * 4;
    Image sheet(kWidth, height);
    cairo_t* cr = sheet.cr();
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
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return frames[a].name < frames[b].name; });
    PlistText p;
    p.beginDict();
    p.key("frames");
    p.beginDict();
    for (size_t i : order) {
        int w = frames[i].image->width(), h = frames[i].image->height();
        p.key(frames[i].name);
        p.beginDict();
        p.key("frame");
        p.string("{{" + std::to_string(at[i].x) + "," + std::to_string(at[i].y) + "},{" +
                 std::to_string(w) + "," + std::to_string(h) + "}}");
        p.key("offset");
        p.string("{0,0}");
        p.key("rotated");
        p.boolean(false);
        p.key("sourceColorRect");
        p.string("{{0,0},{" + std::to_string(w) + "," + std::to_string(h) + "}}");
        p.key("sourceSize");
        p.string("{" + std::to_string(w) + "," + std::to_string(h) + "}");
        p.endDict();
    }
    p.endDict();
    p.key("metadata");
    p.beginDict();
    p.key("format");
    p.integer(2);
    p.key("size");
    p.string("{" + std::to_string(kWidth) + "," + std::to_string(height) + "}");
    p.key("textureFileName");
    p.string(std::filesystem::path(pngName).filename().string());
    p.endDict();
    p.endDict();
    return writeTextFile(outDir + "/" + plistName, p.finish(), error);
}

} // namespace orchard_content
