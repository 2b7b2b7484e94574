#include "engine/platform/Plist.h"

#include "engine/platform/Content.h"

#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <unistd.h>

namespace grove {

namespace {

// asArray returns a reference, so a value of another type needs an empty vector that outlives the
// call.
const std::vector<PlistValue>& emptyArray() {
    static const std::vector<PlistValue> empty;
    return empty;
}

const std::map<std::string, PlistValue>& emptyDict() {
    static const std::map<std::string, PlistValue> empty;
    return empty;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// atoll-like: blanks, optional sign, digits; saturates instead of overflowing.
long long parseLeadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // Tests before multiplying, so value * 10 + digit cannot overflow. For 9223372036854775807
        // the last step compares 922337203685477580 with (LLONG_MAX - 7) / 10, which is equal, and
        // passes; a final 8 lowers the limit by one and saturates. With a minus sign that same 8
        // yields LLONG_MIN, which is exact.
        if (value > (LLONG_MAX - digit) / 10) return negative ? LLONG_MIN : LLONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// atof-like without the locale: the longest leading number, 0 when none.
double parseLeadingReal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    // std::from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0.0;
    auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // A number too large or too small for a double, such as 1e999, becomes 0 rather than infinity.
    if (result.ec == std::errc::result_out_of_range) return 0.0;
    if (result.ec != std::errc()) return 0.0;
    return value;
}

int clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

std::string formatReal(double value) {
    // Infinity and NaN are written as 0, so the text is a plain number.
    if (!std::isfinite(value)) return "0";
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back to the same double:
    // 0.1 stays "0.1".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

PlistValue PlistValue::string(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.text_ = std::move(s);
    return v;
}

PlistValue PlistValue::integer(long long i) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.integer_ = i;
    return v;
}

PlistValue PlistValue::real(double f) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = f;
    return v;
}

PlistValue PlistValue::boolean(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}

PlistValue PlistValue::array() {
    PlistValue v;
    v.type_ = Type::Array;
    return v;
}

PlistValue PlistValue::dict() {
    PlistValue v;
    v.type_ = Type::Dict;
    return v;
}

// Null, arrays and dicts give an empty string.
std::string PlistValue::asString() const {
    switch (type_) {
    case Type::String:
        return text_;
    case Type::Integer:
        return std::to_string(integer_);
    case Type::Real:
        return formatReal(real_);
    case Type::Bool:
        return bool_ ? "true" : "false";
    default:
        return {};
    }
}

// Text is read only up to its first non-digit, so "3.9" gives 3 and "1e3" gives 1, while asDouble
// reads the latter as 1000. Reals are cut toward zero.
long long PlistValue::asInt64() const {
    switch (type_) {
    case Type::String:
        return parseLeadingInteger(text_);
    case Type::Integer:
        return integer_;
    case Type::Real:
        if (!std::isfinite(real_)) return 0;
        // Casting a double outside the long long range is undefined, and LLONG_MAX itself has no
        // exact double. The limit therefore sits a little below 2^63 (about 9.223e18), and values
        // from there on saturate.
        if (real_ >= 9.2e18) return LLONG_MAX;
        if (real_ <= -9.2e18) return LLONG_MIN;
        return static_cast<long long>(real_);
    case Type::Bool:
        return bool_ ? 1 : 0;
    default:
        return 0;
    }
}

int PlistValue::asInt() const {
    // Clamps instead of wrapping: 3000000000 becomes 2147483647.
    return clampToInt(asInt64());
}

double PlistValue::asDouble() const {
    switch (type_) {
    case Type::String:
        return parseLeadingReal(text_);
    // Integers beyond 2^53 may be rounded here; asInt64 keeps them exact.
    case Type::Integer:
        return static_cast<double>(integer_);
    case Type::Real:
        return real_;
    case Type::Bool:
        return bool_ ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

float PlistValue::asFloat() const {
    return static_cast<float>(asDouble());
}

bool PlistValue::asBool() const {
    switch (type_) {
    case Type::String:
        // The words are matched by exact case; other text counts as true only when it starts with
        // a nonzero integer. "1" and "-3" are true, "0" and "no" are false.
        return text_ == "true" || text_ == "YES" || text_ == "yes" ||
               parseLeadingInteger(text_) != 0;
    case Type::Integer:
        return integer_ != 0;
    case Type::Real:
        return real_ != 0.0;
    case Type::Bool:
        return bool_;
    default:
        return false;
    }
}

const std::vector<PlistValue>& PlistValue::asArray() const {
    return type_ == Type::Array ? array_ : emptyArray();
}

const std::map<std::string, PlistValue>& PlistValue::asDict() const {
    return type_ == Type::Dict ? dict_ : emptyDict();
}

// The pointer refers into this value's own map, so it is valid only while that entry exists.
// nullptr means either a missing key or a value that is not a dict.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::Dict) return nullptr;
    auto it = dict_.find(key);
    return it == dict_.end() ? nullptr : &it->second;
}

PlistValue& PlistValue::push(PlistValue v) {
    // A Null value turns into an array on its first push. On any other non-array type the call
    // changes nothing, and the element is discarded.
    if (type_ == Type::Null) type_ = Type::Array;
    if (type_ == Type::Array) array_.push_back(std::move(v));
    return *this;
}

PlistValue& PlistValue::set(const std::string& key, PlistValue v) {
    if (type_ == Type::Null) type_ = Type::Dict;
    // Setting an existing key replaces its value, which is why the last of two equal keys in a
    // file wins.
    if (type_ == Type::Dict) dict_[key] = std::move(v);
    return *this;
}

bool PlistValue::operator==(const PlistValue& other) const {
    // Types must match before contents are compared, so integer 1 and real 1.0 are unequal even
    // though they convert to the same number.
    if (type_ != other.type_) return false;
    switch (type_) {
    case Type::Null:
        return true;
    case Type::String:
        return text_ == other.text_;
    case Type::Integer:
        return integer_ == other.integer_;
    case Type::Real:
        return real_ == other.real_;
    case Type::Bool:
        return bool_ == other.bool_;
    case Type::Array:
        return array_ == other.array_;
    case Type::Dict:
        return dict_ == other.dict_;
    }
    return false;
}

// --- reading ----------------------------------------------------------------

namespace {

// Deeper trees than this are refused so a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 256;

// Serves one parse: run() drives it, readValue recurses through the elements, and fail records
// what went wrong. It holds only a view of the text and a reference to the name, so both must
// outlive it.
class Reader {
  public:
    Reader(std::string_view xml, const std::string& name) : xml_(xml), name_(name) {}

    int lineAt(ptrdiff_t offset) const {
        if (offset < 0) return 1;
        size_t end = std::min(static_cast<size_t>(offset), xml_.size());
        int line = 1;
        for (size_t i = 0; i < end; ++i)
            if (xml_[i] == '\n') ++line;
        return line;
    }

    bool fail(const pugi::xml_node& node, const std::string& what) {
        // Only the first message is kept. The constant false lets callers report and return in one
        // statement.
        if (error_.empty())
            error_ = name_ + ":" + std::to_string(lineAt(node.offset_debug())) + ": " + what;
        return false;
    }

    // Joins the pieces because text and CDATA arrive as separate nodes: a<![CDATA[<]]>b gives
    // "a<b".
    static std::string textOf(const pugi::xml_node& node) {
        std::string text;
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                text += child.value();
        return text;
    }

    static bool isElement(const pugi::xml_node& node) { return node.type() == pugi::node_element; }

    bool readValue(const pugi::xml_node& node, PlistValue& out, int depth) {
        // The outermost value has depth 0, so depth 256 is still read and 257 is refused. Scalars
        // count as a level too.
        if (depth > kMaxDepth)
            return fail(node, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        std::string_view tag = node.name();
        // A date becomes an ordinary string, so writing the tree back produces <string>, not
        // <date>.
        if (tag == "string" || tag == "date") {
            out = PlistValue::string(textOf(node));
        } else if (tag == "integer") {
            out = PlistValue::integer(parseLeadingInteger(textOf(node)));
        } else if (tag == "real") {
            out = PlistValue::real(parseLeadingReal(textOf(node)));
        } else if (tag == "true" || tag == "false") {
            out = PlistValue::boolean(tag == "true");
        } else if (tag == "data") {
            // Kept as its base64 text: embedded pictures are decoded by whoever uses them.
            out = PlistValue::string(textOf(node));
        } else if (tag == "array") {
            out = PlistValue::array();
            for (pugi::xml_node child : node.children()) {
                if (!isElement(child)) continue;
                PlistValue element;
                // A failure deep in the tree ends every enclosing level at once; the message is
                // already in error_.
                if (!readValue(child, element, depth + 1)) return false;
                out.push(std::move(element));
            }
        } else if (tag == "dict") {
            out = PlistValue::dict();
            pugi::xml_node child = node.first_child();
            while (child) {
                if (!isElement(child)) {
                    child = child.next_sibling();
                    continue;
                }
                // Each pass consumes one key and the value after it, so an element found here must
                // be a key.
                if (std::string_view(child.name()) != "key")
                    return fail(child, std::string("expected <key> in <dict>, found <") +
                                           child.name() + ">");
                std::string key = textOf(child);
                pugi::xml_node valueNode = child.next_sibling();
                while (valueNode && !isElement(valueNode))
                    valueNode = valueNode.next_sibling();
                if (!valueNode) return fail(child, "key \"" + key + "\" has no value");
                // In <key>a</key><key>b</key> the second key is not taken as the value of the
                // first; without this test it would be reported as an unknown element.
                if (std::string_view(valueNode.name()) == "key")
                    return fail(valueNode, "key \"" + key + "\" has no value");
                PlistValue value;
                if (!readValue(valueNode, value, depth + 1)) return false;
                out.set(key, std::move(value));
                child = valueNode.next_sibling();
            }
        } else {
            return fail(node, std::string("unknown element <") + node.name() + ">");
        }
        return true;
    }

    PlistLoad run() {
        PlistLoad load;
        pugi::xml_document doc;
        // load_buffer parses a copy, leaving xml_ unchanged for lineAt to count in. The extra
        // whitespace flag keeps blank text that is an element's only content, so <string>
        // </string> stays one space; the default flags would drop it.
        pugi::xml_parse_result parsed = doc.load_buffer(
            xml_.data(), xml_.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
            pugi::encoding_utf8);
        if (!parsed) {
            load.error = name_ + ":" + std::to_string(lineAt(parsed.offset)) +
                         ": malformed XML: " + parsed.description();
            return load;
        }
        pugi::xml_node top = doc.document_element();
        if (!top) {
            load.error = name_ + ":1: no root element";
            return load;
        }
        pugi::xml_node valueNode = top;
        // The <plist> wrapper is optional: any other root element is read as the value itself.
        if (std::string_view(top.name()) == "plist") {
            valueNode = pugi::xml_node();
            for (pugi::xml_node child : top.children()) {
                if (!isElement(child)) continue;
                if (valueNode) {
                    fail(child, "<plist> holds more than one value");
                    load.error = error_;
                    return load;
                }
                valueNode = child;
            }
            if (!valueNode) {
                load.error =
                    name_ + ":" + std::to_string(lineAt(top.offset_debug())) + ": empty <plist>";
                return load;
            }
        }
        if (!readValue(valueNode, load.root, 0)) {
            // readValue may have filled part of the tree before failing, so the root is reset and
            // a failed load carries no half-read data.
            load.root = PlistValue();
            load.error = error_;
            return load;
        }
        load.ok = true;
        return load;
    }

  private:
    std::string_view xml_;
    const std::string& name_;
    std::string error_;
};

// Appends one value below parent and recurses for containers. A Null adds no node, so a Null
// inside an array is left out and later elements move up.
void writeValue(pugi::xml_node parent, const PlistValue& value) {
    switch (value.type()) {
    case PlistValue::Type::Null:
        return;
    case PlistValue::Type::String:
        parent.append_child("string").text().set(value.asString().c_str());
        return;
    case PlistValue::Type::Integer:
        parent.append_child("integer").text().set(std::to_string(value.asInt64()).c_str());
        return;
    case PlistValue::Type::Real:
        parent.append_child("real").text().set(value.asString().c_str());
        return;
    case PlistValue::Type::Bool:
        parent.append_child(value.asBool() ? "true" : "false");
        return;
    case PlistValue::Type::Array: {
        pugi::xml_node node = parent.append_child("array");
        for (const PlistValue& element : value.asArray())
            writeValue(node, element);
        return;
    }
    case PlistValue::Type::Dict: {
        pugi::xml_node node = parent.append_child("dict");
        // The map iterates in key order, so equal trees give the same text whatever order the keys
        // were set in.
        for (const auto& [key, element] : value.asDict()) {
            // Skipped together with its key, since a key without a value would be refused on
            // reading.
            if (element.isNull()) continue;
            node.append_child("key").text().set(key.c_str());
            writeValue(node, element);
        }
        return;
    }
    }
}

} // namespace

namespace {
unsigned long gParses = 0;
} // namespace

PlistLoad parsePlist(std::string_view xml, const std::string& nameForErrors) {
    ++gParses;
    return Reader(xml, nameForErrors).run();
}

unsigned long plistParses() {
    return gParses;
}

PlistLoad loadPlistFile(const std::string& path) {
    // Takes a plain file path, not a content name; the path also serves as the name in error
    // messages.
    auto data = readWholeFile(path);
    if (!data) {
        PlistLoad load;
        load.error = path + ": cannot read file";
        return load;
    }
    return parsePlist(*data, path);
}

std::string writePlist(const PlistValue& root) {
    pugi::xml_document doc;
    // With a declaration node in the document, pugixml does not add its own when saving.
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeValue(plist, root);
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

bool savePlistFile(const std::string& path, const PlistValue& root, std::string* error) {
    std::string text = writePlist(root);
    // The temporary file sits beside the target because rename cannot cross file systems. The
    // process id keeps two processes saving the same path from sharing one.
    std::string temp = path + ".tmp." + std::to_string(::getpid());
    auto failWith = [&](const std::string& what) {
        // The errno text is taken before std::remove, which may overwrite errno.
        if (error) *error = path + ": " + what + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    };
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return failWith("cannot create " + temp);
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Flushing comes before fsync, which covers only data already handed to the kernel. Each call
    // stands left of the && so that it runs even after an earlier step failed.
    written = (std::fflush(file) == 0) && written;
    written = (::fsync(::fileno(file)) == 0) && written;
    // fclose is tested first so the file is closed even when writing failed.
    if (std::fclose(file) != 0 || !written) return failWith("cannot write " + temp);
    // The rename comes last, once the data is synced, so until then the old file keeps its full
    // contents.
    if (std::rename(temp.c_str(), path.c_str()) != 0) return failWith("cannot replace");
    return true;
}

} // namespace grove
