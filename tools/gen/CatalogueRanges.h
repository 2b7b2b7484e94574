#pragma once
// The list of content files the game names, expanded with the numbers each "%d" takes.
// The content generator makes exactly these files and the catalogue test checks exactly
// these, so both read catalogue-ranges.txt through this one header.

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace orchard_content {

// One concrete file name with the numbers that were put into its pattern.
struct CatalogueName {
    std::string kind;    // frame, file, sheet, font, particle, armature, atlas, sound, authored
    std::string pattern; // as written, e.g. "Fruit%d.png"
    std::string name;    // expanded, e.g. "Fruit3.png"
    std::vector<int> numbers;
};

using TipPairs = std::vector<std::pair<int, int>>; // (level number from 1, tip 1..3)

inline std::string formatPattern(const std::string& pattern, const std::vector<int>& numbers) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%d") == 0 && next < numbers.size()) {
            out += std::to_string(numbers[next++]);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// A field "1-6,10" gives {1..6, 10}; "1:2,3:1" gives tuples of two numbers.
inline std::vector<std::vector<int>> parseNumberField(const std::string& field,
                                                      const std::string& where) {
    std::vector<std::vector<int>> tuples;
    std::stringstream items(field);
    std::string item;
    while (std::getline(items, item, ',')) {
        try {
            if (item.find(':') != std::string::npos) {
                std::vector<int> tuple;
                std::stringstream parts(item);
                std::string part;
                while (std::getline(parts, part, ':'))
                    tuple.push_back(std::stoi(part));
                tuples.push_back(tuple);
            } else if (auto dash = item.find('-', 1); dash != std::string::npos) {
                int lo = std::stoi(item.substr(0, dash));
                int hi = std::stoi(item.substr(dash + 1));
                if (hi < lo) throw std::invalid_argument("empty range");
                for (int n = lo; n <= hi; ++n)
                    tuples.push_back({n});
            } else {
                tuples.push_back({std::stoi(item)});
            }
        } catch (const std::exception&) {
            throw std::runtime_error(where + ": bad number item '" + item + "'");
        }
    }
    return tuples;
}

// (level, tip) pairs of every level in the level file that carries tip lists. Returns an
// empty list when the file is missing; throws when it is present but unreadable.
inline TipPairs tipPairsFromLevelFile(const std::string& path) {
    TipPairs pairs;
    std::ifstream probe(path);
    if (!probe) return pairs;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed)
        throw std::runtime_error(path + ": " + parsed.description() + " at byte " +
                                 std::to_string(parsed.offset));
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node list;
    for (pugi::xml_node key = root.child("key"); key; key = key.next_sibling("key")) {
        if (std::string(key.text().get()) == "LevelDataList") list = key.next_sibling();
    }
    int level = 0;
    for (pugi::xml_node entry = list.child("array"); entry; entry = entry.next_sibling("array")) {
        ++level;
        pugi::xml_node board = entry.child("dict");
        int tips = 0;
        for (pugi::xml_node key = board.child("key"); key; key = key.next_sibling("key")) {
            std::string k = key.text().get();
            if (k == "Tips" || k == "Tips2" || k == "Tips3") ++tips;
        }
        for (int t = 1; t <= tips; ++t)
            pairs.emplace_back(level, t);
    }
    return pairs;
}

// Reads the ranges file and expands every line. `levelFile` supplies the tip pairs; when it
// has none, the file's own "tips" fallback line is used.
inline std::vector<CatalogueName> loadCatalogue(const std::string& rangesPath,
                                                const std::string& levelFile,
                                                TipPairs* tipsUsed = nullptr) {
    std::ifstream in(rangesPath);
    if (!in) throw std::runtime_error(rangesPath + ": cannot open");
    struct Line {
        std::string kind, pattern;
        std::vector<std::string> fields;
        std::string where;
    };
    std::vector<Line> lines;
    TipPairs tips = tipPairsFromLevelFile(levelFile);
    TipPairs fallback;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (text.empty() || text[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream ss(text);
        std::string col;
        while (std::getline(ss, col, '\t'))
            cols.push_back(col);
        std::string where = rangesPath + ":" + std::to_string(lineNo);
        if (cols.size() < 2) throw std::runtime_error(where + ": expected kind and name");
        if (cols[0] == "tips") {
            for (auto& t : parseNumberField(cols[1], where)) {
                if (t.size() != 2) throw std::runtime_error(where + ": tip pairs are level:tip");
                fallback.emplace_back(t[0], t[1]);
            }
            continue;
        }
        lines.push_back({cols[0], cols[1], {cols.begin() + 2, cols.end()}, where});
    }
    if (tips.empty()) tips = fallback;
    if (tipsUsed) *tipsUsed = tips;

    std::vector<CatalogueName> names;
    std::set<std::string> seen;
    for (const Line& line : lines) {
        if (line.kind == "armature") { // its numbers are the animation indices, not a pattern
            std::vector<int> indices;
            for (const std::string& field : line.fields)
                for (auto& t : parseNumberField(field, line.where))
                    indices.insert(indices.end(), t.begin(), t.end());
            if (seen.insert(line.pattern).second)
                names.push_back({line.kind, line.pattern, line.pattern, indices});
            continue;
        }
        std::vector<std::vector<int>> combos{{}};
        for (const std::string& field : line.fields) {
            std::vector<std::vector<int>> values;
            if (field == "tips") {
                for (auto& [level, tip] : tips)
                    values.push_back({level, tip});
            } else {
                values = parseNumberField(field, line.where);
            }
            std::vector<std::vector<int>> next;
            for (auto& c : combos)
                for (auto& v : values) {
                    auto joined = c;
                    joined.insert(joined.end(), v.begin(), v.end());
                    next.push_back(joined);
                }
            combos = std::move(next);
        }
        size_t holes = 0;
        for (size_t p = line.pattern.find("%d"); p != std::string::npos;
             p = line.pattern.find("%d", p + 2))
            ++holes;
        for (auto& numbers : combos) {
            if (numbers.size() != holes)
                throw std::runtime_error(line.where + ": " + line.pattern + " needs " +
                                         std::to_string(holes) + " numbers");
            std::string name = formatPattern(line.pattern, numbers);
            if (!seen.insert(name).second) continue; // e.g. "Birth_0.png" also in Birth_%d
            names.push_back({line.kind, line.pattern, name, numbers});
        }
    }
    return names;
}

} // namespace orchard_content
