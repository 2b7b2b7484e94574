#include "tools/gen/PoCatalogue.h"

#include <fstream>
#include <sstream>

namespace orchard_content {

namespace {

// The quoted string at the start of `s` (after blanks); false when it is not
// a whole C string with known escapes and nothing after it.
bool unquote(const std::string& s, std::string* out, std::string* what) {
    size_t i = s.find_first_not_of(" \t");
    if (i == std::string::npos || s[i] != '"') {
        *what = "expected a quoted string";
        return false;
    }
    std::string value;
    for (++i; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            if (s.find_first_not_of(" \t\r", i + 1) != std::string::npos) {
                *what = "text after the closing quote";
                return false;
            }
            *out += value;
            return true;
        }
        if (c == '\\') {
            if (++i == s.size()) break;
            switch (s[i]) {
            case 'n':
                value += '\n';
                break;
            case 't':
                value += '\t';
                break;
            case '"':
                value += '"';
                break;
            case '\\':
                value += '\\';
                break;
            default:
                *what = std::string("unknown escape \\") + s[i];
                return false;
            }
        } else {
            value += c;
        }
    }
    *what = "string not closed";
    return false;
}

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

} // namespace

bool PoCatalogue::parse(const std::string& text, const std::string& where, std::string* error) {
    entries_.clear();
    // The entry being read: which part a continued string belongs to.
    enum class Part { None, Context, Id, Plural, Str, OtherStr } part = Part::None;
    std::string msgid, msgstr;
    bool fuzzy = false, nextFuzzy = false, haveId = false;
    auto finish = [&] {
        if (haveId && !msgid.empty()) entries_[msgid] = {msgstr, fuzzy};
        msgid.clear(), msgstr.clear();
        haveId = false, fuzzy = false, part = Part::None;
    };
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        *error = where + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        const std::string body = line.substr(start);
        if (body[0] == '#') {
            if (body.rfind("#,", 0) == 0 && body.find("fuzzy") != std::string::npos)
                nextFuzzy = true;
            continue;
        }
        std::string what;
        if (body[0] == '"') {
            std::string* target = part == Part::Id ? &msgid : part == Part::Str ? &msgstr : nullptr;
            std::string ignored;
            if (part == Part::None) return fail("string outside an entry");
            if (!unquote(body, target ? target : &ignored, &what)) return fail(what);
            continue;
        }
        const size_t space = body.find_first_of(" \t");
        const std::string keyword = body.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : body.substr(space);
        std::string value;
        if (!unquote(rest, &value, &what)) return fail(keyword + ": " + what);
        if (keyword == "msgctxt" || (keyword == "msgid" && part != Part::Context)) {
            finish();
            fuzzy = nextFuzzy;
            nextFuzzy = false;
        }
        if (keyword == "msgctxt") {
            part = Part::Context;
        } else if (keyword == "msgid") {
            fuzzy = fuzzy || nextFuzzy;
            nextFuzzy = false;
            msgid = value, haveId = true, part = Part::Id;
        } else if (keyword == "msgid_plural") {
            part = Part::Plural;
        } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
            if (!haveId) return fail("msgstr without a msgid");
            msgstr = value, part = Part::Str;
        } else if (keyword.rfind("msgstr[", 0) == 0) {
            part = Part::OtherStr;
        } else {
            return fail("unknown keyword '" + keyword + "'");
        }
    }
    finish();
    return true;
}

bool PoCatalogue::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot read the catalogue";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

const std::string* PoCatalogue::find(const std::string& msgid) const {
    auto it = entries_.find(msgid);
    if (it == entries_.end() || it->second.fuzzy || it->second.msgstr.empty()) return nullptr;
    return &it->second.msgstr;
}

std::set<std::string> PoCatalogue::msgids() const {
    std::set<std::string> out;
    for (const auto& [id, entry] : entries_)
        out.insert(id);
    return out;
}

std::string PoCatalogue::templateText(const std::set<std::string>& msgids) {
    std::string out = "# The words drawn into the localised pictures of Orchard Glow.\n"
                      "# Made by the content generator (cmake --build build --target "
                      "orchard_pot); do not edit.\n"
                      "msgid \"\"\n"
                      "msgstr \"\"\n"
                      "\"Project-Id-Version: orchard-glow\\n\"\n"
                      "\"MIME-Version: 1.0\\n\"\n"
                      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                      "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const std::string& id : msgids)
        out += "\nmsgid " + quote(id) + "\nmsgstr \"\"\n";
    return out;
}

} // namespace orchard_content
