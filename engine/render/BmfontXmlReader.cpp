#include "engine/render/BmfontXmlReader.h"

#include "engine/core/Log.h"
#include "engine/render/BmfontFieldReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <set>
#include <vector>

namespace grove {

namespace {

// Line numbers from byte offsets, without a scan per element (a font may
// hold thousands of kerning pairs).
class LineIndex {
  public:
    explicit LineIndex(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') newlines_.push_back(static_cast<ptrdiff_t>(i));
    }
    int lineAt(ptrdiff_t offset) const {
        return 1 + static_cast<int>(std::lower_bound(newlines_.begin(), newlines_.end(), offset) -
                                    newlines_.begin());
    }

  private:
    std::vector<ptrdiff_t> newlines_;
};

bool isElement(const pugi::xml_node& node) {
    return node.type() == pugi::node_element;
}

} // namespace

bool BmfontXmlReader::looksLikeXml(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

bool BmfontXmlReader::read(std::string_view bytes, const std::string& fileName,
                           BitmapFontDescription& out, std::string& error) {
    const LineIndex lines(bytes);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        error = fileName + ":" + std::to_string(lines.lineAt(parsed.offset)) +
                ": malformed XML: " + parsed.description();
        return false;
    }
    const pugi::xml_node font = doc.document_element();
    if (std::string_view(font.name()) != "font") {
        error = fileName + ":" + std::to_string(lines.lineAt(font.offset_debug())) +
                ": the root element is <" + font.name() + ">, not <font>";
        return false;
    }
    std::set<std::string> unknown;
    std::vector<BmfontFieldReader::Field> fields;
    // One element read as the tag of its name.
    auto readTag = [&](const pugi::xml_node& node) {
        const std::string where =
            fileName + ":" + std::to_string(lines.lineAt(node.offset_debug()));
        fields.clear();
        for (const pugi::xml_attribute& a : node.attributes())
            fields.push_back({a.name(), a.value()});
        BmfontFieldReader::add(node.name(), fields, where, out);
    };
    auto skip = [&](const pugi::xml_node& node) {
        if (unknown.insert(node.name()).second)
            logWarning("font " + fileName + ":" +
                       std::to_string(lines.lineAt(node.offset_debug())) + ": unknown element <" +
                       node.name() + ">, skipped");
    };
    // The lists and what each holds.
    const std::pair<const char*, const char*> lists[] = {
        {"pages", "page"}, {"chars", "char"}, {"kernings", "kerning"}};
    for (const pugi::xml_node& node : font.children()) {
        if (!isElement(node)) continue;
        const std::string name = node.name();
        const char* itemName = nullptr;
        for (const auto& [list, item] : lists)
            if (name == list) itemName = item;
        if (itemName) {
            readTag(node); // "chars count=..." and the like
            for (const pugi::xml_node& item : node.children()) {
                if (!isElement(item)) continue;
                if (std::string_view(item.name()) == itemName)
                    readTag(item);
                else
                    skip(item);
            }
        } else if (BmfontFieldReader::isKnownTag(name)) {
            readTag(node);
        } else {
            skip(node);
        }
    }
    return true;
}

} // namespace grove
