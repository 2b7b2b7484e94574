#pragma once
// PoCatalogue: the translations of one language as a gettext catalogue
// (content/po/<language>.po) holds them, read by gettext's own reader
// (libgettextpo): the generator needs only msgid -> msgstr. A translator edits
// the .po file with any gettext tool; the generator draws what it finds there.
//
// A fuzzy or empty msgstr counts as untranslated, as msgfmt treats it; a
// message's context is not part of its key. Also writes the template (.pot)
// of a set of strings.

#include <map>
#include <set>
#include <string>

namespace orchard_content {

class PoCatalogue {
  public:
    // Parses the text of a .po file; `where` names it in errors. On a
    // malformed line returns false with "where:LINE: what" in error.
    bool parse(const std::string& text, const std::string& where, std::string* error);
    // Reads and parses a file (false with a message when it cannot be read).
    bool load(const std::string& path, std::string* error);

    // The translation of a msgid; nullptr when absent, empty or fuzzy.
    const std::string* find(const std::string& msgid) const;
    // Every msgid of the catalogue (the header's empty msgid left out),
    // translated or not.
    std::set<std::string> msgids() const;

    // The template listing `msgids` (sorted, with a standard header).
    static std::string templateText(const std::set<std::string>& msgids);

  private:
    // Reads the file at path; errors name it as `where`.
    bool readFile(const std::string& path, const std::string& where, std::string* error);

    struct Entry {
        std::string msgstr;
        bool fuzzy = false;
    };
    std::map<std::string, Entry> entries_;
};

} // namespace orchard_content
