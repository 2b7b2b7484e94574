#include "engine/render/BmfontTextReader.h"

#include "engine/core/Log.h"
#include "engine/render/BmfontFieldReader.h"

#include <set>
#include <vector>

namespace grove {

namespace {

using Field = BmfontFieldReader::Field;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// One line split up: its tag, its fields, and for each field the words
// without '=' that followed its unquoted value (empty for a quoted one).
struct SplitLine {
    std::string tag;
    std::vector<Field> fields;
    std::vector<std::vector<std::string>> trailing;
    std::vector<std::string> bad;
};

// Splits `tag key=value key="quoted value" ...`. A quoted value ends at the
// quote that is followed by a blank or the end of the line, so exporters'
// `letter="""` (the double-quote glyph) reads as one quote.
void splitLine(std::string_view line, SplitLine& out) {
    out.fields.clear();
    out.trailing.clear();
    out.bad.clear();
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && isBlank(line[i]))
            ++i;
    };
    skipBlanks();
    const size_t tagStart = i;
    while (i < line.size() && !isBlank(line[i]))
        ++i;
    out.tag = std::string(line.substr(tagStart, i - tagStart));
    bool lastUnquoted = false;
    while (true) {
        skipBlanks();
        if (i >= line.size()) return;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && !isBlank(line[i]))
            ++i;
        if (i >= line.size() || line[i] != '=' || i == keyStart) {
            // A word of its own: more of an unquoted value, or stray.
            while (i < line.size() && !isBlank(line[i]))
                ++i;
            const std::string word(line.substr(keyStart, i - keyStart));
            if (lastUnquoted)
                out.trailing.back().push_back(word);
            else
                out.bad.push_back("\"" + word + "\" is not key=value");
            continue;
        }
        Field field{std::string(line.substr(keyStart, i - keyStart)), {}};
        ++i;
        if (i < line.size() && line[i] == '"') {
            size_t close = std::string_view::npos;
            for (size_t q = i + 1; q < line.size(); ++q) {
                if (line[q] == '"' && (q + 1 == line.size() || isBlank(line[q + 1]))) {
                    close = q;
                    break;
                }
            }
            if (close == std::string_view::npos) {
                // No closing quote: nothing after it can be told apart.
                out.bad.push_back("\"" + field.key + "\" has no closing quote");
                return;
            }
            field.value = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
            lastUnquoted = false;
        } else {
            const size_t valueStart = i;
            while (i < line.size() && !isBlank(line[i]))
                ++i;
            field.value = std::string(line.substr(valueStart, i - valueStart));
            lastUnquoted = true;
        }
        out.fields.push_back(std::move(field));
        out.trailing.emplace_back();
    }
}

} // namespace

void BmfontTextReader::read(std::string_view text, const std::string& fileName,
                            BitmapFontDescription& out) {
    // A byte-order mark some editors put first is not part of the first tag.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    SplitLine split;
    std::set<std::string> unknownTags;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        const std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        const std::string where = fileName + ":" + std::to_string(lineNo);
        auto warn = [&where](const std::string& what) {
            logWarning("font " + where + ": " + what);
        };
        splitLine(line, split);
        for (const std::string& b : split.bad)
            warn(b + ", skipped");
        if (!BmfontFieldReader::isKnownTag(split.tag)) {
            if (unknownTags.insert(split.tag).second)
                warn("unknown line \"" + split.tag + "\", skipped");
            continue;
        }
        for (size_t f = 0; f < split.fields.size(); ++f) {
            Field& field = split.fields[f];
            const bool isText = BmfontFieldReader::isTextField(split.tag, field.key);
            for (const std::string& word : split.trailing[f]) {
                if (isText)
                    field.value += " " + word;
                else
                    warn("\"" + word + "\" is not key=value, skipped");
            }
        }
        BmfontFieldReader::add(split.tag, split.fields, where, out);
    }
}

} // namespace grove
