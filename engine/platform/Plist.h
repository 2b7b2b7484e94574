#pragma once
// Property lists: the XML key-value format of the level file, the map
// positions, the sprite-sheet descriptions and the particle descriptions.
// PlistValue is a plain tree of values; the reader turns a file into one and
// the writer turns one back into the same format, so tools can produce what
// the game reads. Reading never throws and never crashes: a malformed file
// gives ok == false and an error naming the file and the line.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace grove {

class PlistValue {
  public:
    enum class Type { Null, String, Integer, Real, Bool, Array, Dict };

    PlistValue() = default;

    static PlistValue string(std::string s);
    static PlistValue integer(long long i);
    static PlistValue real(double f);
    static PlistValue boolean(bool b);
    static PlistValue array();
    static PlistValue dict();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isString() const { return type_ == Type::String; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isReal() const { return type_ == Type::Real; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDict() const { return type_ == Type::Dict; }

    // Conversions never fail. Strings convert the way atoi/atof read text:
    // leading blanks and a sign, then digits, stopping at the first other
    // character ("12abc" -> 12, "x" -> 0); integers clamp to int's range.
    // Booleans give 0/1; arrays, dicts and null give 0 / "" / false.
    std::string asString() const;
    int asInt() const;
    long long asInt64() const;
    float asFloat() const;
    double asDouble() const;
    // true for a true value, a non-zero number, or text "true"/"yes"/non-zero.
    bool asBool() const;
    // The elements / entries; empty for other types. The references stay
    // valid until this value is changed.
    const std::vector<PlistValue>& asArray() const;
    const std::map<std::string, PlistValue>& asDict() const;

    // Entry of a dict; nullptr when missing or when this is not a dict.
    const PlistValue* find(const std::string& key) const;
    // Appends to an array (a null value becomes an empty array first).
    PlistValue& push(PlistValue v);
    // Sets a dict entry (a null value becomes an empty dict first).
    PlistValue& set(const std::string& key, PlistValue v);

    bool operator==(const PlistValue& other) const;

  private:
    Type type_ = Type::Null;
    std::string text_;
    long long integer_ = 0;
    double real_ = 0.0;
    bool bool_ = false;
    std::vector<PlistValue> array_;
    std::map<std::string, PlistValue> dict_;
};

struct PlistLoad {
    bool ok = false;
    PlistValue root;
    // "FILE:LINE: what is wrong" (or "FILE: ..." when no line applies).
    std::string error;
};

// Reads a property-list file by path.
PlistLoad loadPlistFile(const std::string& path);
// Reads property-list text; nameForErrors is the file name errors start with.
// The root may be a <plist> element holding one value or a bare value element.
// <data> elements are read as a string holding their base64 text, <date> as
// a string.
PlistLoad parsePlist(std::string_view xml, const std::string& nameForErrors);
// How often parsePlist has run in this process: lets a check see that input
// reached the reader rather than a cache in front of it.
unsigned long plistParses();
// The XML form with declaration and plist DOCTYPE. Null values are left out.
std::string writePlist(const PlistValue& root);
// Writes atomically (temporary file, then rename). On failure returns false
// with a message naming the path in error (when error is not null).
bool savePlistFile(const std::string& path, const PlistValue& root, std::string* error);

} // namespace grove
