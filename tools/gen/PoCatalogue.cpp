#include "tools/gen/PoCatalogue.h"

#include <gettext-po.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace orchard_content {

namespace {

// What gettext's reader reported first. Its handler is a plain C callback, so
// the state it fills is plain too; one catalogue is read at a time.
struct ReadErrors {
    bool failed = false;
    size_t line = 0;
    char what[256] = {};
};
ReadErrors* gErrors = nullptr;
std::jmp_buf gFatal;

void noteError(int severity, const char* text, size_t line) {
    if (severity == PO_SEVERITY_WARNING || gErrors->failed) return;
    gErrors->failed = true;
    gErrors->line = line;
    std::snprintf(gErrors->what, sizeof gErrors->what, "%s", text ? text : "malformed");
}

void onError(int severity, po_message_t, const char*, size_t line, size_t, int, const char* text) {
    noteError(severity, text, line);
    // The library asks never to return from a fatal error.
    if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(gFatal, 1);
}

void onError2(int severity, po_message_t, const char*, size_t line, size_t, int, const char* text,
              po_message_t, const char*, size_t, size_t, int, const char*) {
    onError(severity, nullptr, nullptr, line, 0, 0, text);
}

// Only plain locals here: a fatal error jumps back into this frame.
po_file_t readCatalogue(const char* path, ReadErrors* errors) {
    static const po_xerror_handler handler = {onError, onError2};
    gErrors = errors;
    po_file_t file = nullptr;
    if (setjmp(gFatal) == 0) file = po_file_read(path, &handler);
    gErrors = nullptr;
    return file;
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
    // gettext reads files only: the text goes through a temporary one.
    std::string path = (std::filesystem::temp_directory_path() / "orchard-po-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        *error = where + ": cannot make a temporary file to read it";
        return false;
    }
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    const bool read = written && readFile(path, where, error);
    if (!written) *error = where + ": cannot write a temporary file to read it";
    std::filesystem::remove(path);
    return read;
}

bool PoCatalogue::readFile(const std::string& path, const std::string& where, std::string* error) {
    entries_.clear();
    ReadErrors errors;
    po_file_t file = readCatalogue(path.c_str(), &errors);
    if (errors.failed || !file) {
        *error = where + ":" + std::to_string(errors.line) + ": " +
                 (errors.failed ? errors.what : "cannot be read");
        if (file) po_file_free(file);
        return false;
    }
    po_message_iterator_t messages = po_message_iterator(file, nullptr);
    for (po_message_t m; (m = po_next_message(messages)) != nullptr;) {
        const std::string msgid = po_message_msgid(m);
        // The header (empty msgid) and obsolete entries are no translations, as for msgfmt.
        if (msgid.empty() || po_message_is_obsolete(m)) continue;
        entries_[msgid] = {po_message_msgstr(m), po_message_is_fuzzy(m) != 0};
    }
    po_message_iterator_free(messages);
    po_file_free(file);
    return true;
}

bool PoCatalogue::load(const std::string& path, std::string* error) {
    if (!std::ifstream(path, std::ios::binary)) {
        *error = path + ": cannot read the catalogue";
        return false;
    }
    return readFile(path, path, error);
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
