// Content generator: draws every picture, sheet, font, particle description, skeletal-animation
// set and sound the game names (see catalogue-ranges.txt) into one content folder.
//
//   orchard_gen --out DIR --ranges FILE [--authored DIR] [--pot FILE]
//   orchard_gen --icons DIR      (the desktop icon theme tree only)
//
// --authored is the folder of hand-made content (level file, map positions, tutorial words, the
// catalogues po/<language>.po of every language of record/LanguageTable.h); it shapes some
// pictures (map routes, tutorial pictures) and gives the words of the localised ones. --pot
// writes the template of every English string drawn into a localised picture; --english draws
// the localised pictures in English without reading the catalogues (to make the template
// when a catalogue lacks a new string). The level tool's build step checks the
// authored files and copies them into the content folder, so they are not copied here, where a
// broken file would slip past the check. Same input, same bytes.

#include "tools/gen/CatalogueRanges.h"
#include "tools/gen/Content.h"
#include "tools/gen/Icons.h"
#include "tools/gen/Music.h"
#include "tools/gen/Pictures.h"

#include "record/LanguageTable.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

using namespace orchard_content;
namespace fs = std::filesystem;

namespace {

// Sprite frames also get every small picture, so a name looked up as a frame is always found.
constexpr int kSmallPicture = 128;

std::vector<int> intList(const std::string& text) {
    std::vector<int> out;
    std::stringstream ss(text);
    std::string piece;
    while (std::getline(ss, piece, ','))
        out.push_back(std::atoi(piece.c_str()));
    return out;
}

pugi::xml_node plistValue(pugi::xml_node dict, const std::string& key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (key == k.text().get()) return k.next_sibling();
    return {};
}

std::vector<std::vector<std::pair<int, int>>> readMapPages(const std::string& path) {
    std::vector<std::vector<std::pair<int, int>>> pages;
    pugi::xml_document doc;
    if (!fs::exists(path) || !doc.load_file(path.c_str())) return pages;
    pugi::xml_node list = plistValue(doc.child("plist").child("dict"), "PositionList");
    for (pugi::xml_node s = list.child("string"); s; s = s.next_sibling("string")) {
        std::vector<int> v = intList(s.text().get());
        std::vector<std::pair<int, int>> page;
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            page.emplace_back(v[i], v[i + 1]);
        pages.push_back(page);
    }
    return pages;
}

// Words for a tip, from what the level brings in.
std::string tipWords(pugi::xml_node board, int tip) {
    std::string key = tip == 1 ? "Tips" : tip == 2 ? "Tips2" : "Tips3";
    std::vector<int> cells = intList(plistValue(board, key).text().get());
    if (cells.size() > 2) return "Drag the mouse across\nthe matching fruits!";
    std::vector<int> line = intList(plistValue(board, "LineData").text().get());
    std::set<int> kinds, layers;
    for (size_t i = 0; i + 4 < line.size(); i += 5) {
        kinds.insert(line[i + 3]);
        layers.insert(line[i + 4]);
    }
    auto has = [&](const std::set<int>& s, std::initializer_list<int> v) {
        for (int x : v)
            if (s.count(x)) return true;
        return false;
    };
    if (has(kinds, {15})) return "Bring the red monster\ndown to the portal!";
    if (has(layers, {5, 6})) return "Break the ice to free\nthe blue monsters below!";
    if (has(kinds, {-10})) return "Burst the honey cubes\nbefore they spread!";
    if (has(kinds, {-5, -6, -7, -8, -9}))
        return "Burst fruits next to\nstone blocks to break them!";
    if (has(kinds, {-1, -2, -3, -4})) return "Burst fruits next to\nwooden crates to break them!";
    if (has(layers, {1, 3})) return "Burst fruits on the ice\nto break it!";
    if (has(kinds, {7, 8, 9, 10, 11, 12})) return "Chain locked fruits\nto open their locks!";
    if (plistValue(board, "Bomb") && std::atoi(plistValue(board, "Bomb").text().get()) > 0)
        return "Burst the bombs before\ntheir countdown ends!";
    if (plistValue(board, "FruitLock")) return "Chain covered fruits\nto cut their canes!";
    if (plistValue(board, "NumOfEnergy")) return "Burst the glowing fruit\nto fill the bee meter!";
    return "Long chains score more.\nReach the target score!";
}

// Screen centres of a tip's cells, laid out as the board set-up does (centring offsets and
// the 35/38-point lowering).
std::vector<std::pair<int, int>> tipCellCentres(pugi::xml_node board, int tip) {
    std::string key = tip == 1 ? "Tips" : tip == 2 ? "Tips2" : "Tips3";
    std::vector<int> cells = intList(plistValue(board, key).text().get());
    std::vector<int> line = intList(plistValue(board, "LineData").text().get());
    if (line.size() < 5) return {};
    int minC = 8, maxC = -1, minR = 9, maxR = -1;
    std::map<int, std::pair<int, int>> at;
    for (size_t i = 0; i + 4 < line.size(); i += 5) {
        int c = line[i];
        minC = std::min(minC, c % 8);
        maxC = std::max(maxC, c % 8);
        minR = std::min(minR, c / 8);
        maxR = std::max(maxR, c / 8);
        at[c] = {line[i + 1], line[i + 2]};
    }
    auto offsetFor = [](int m) { return m == 3 ? 29 : m == 2 ? 87 : m == 1 ? 145 : 0; };
    int offX = (maxC - minC) % 2 == 0 ? offsetFor(minC + (maxC - minC) / 2) : 0;
    int offY = (maxR - minR) % 2 == 1 ? offsetFor(minR + (maxR - minR) / 2) : 0;
    int lowering = offY == 0 && maxR - minR == 8 ? 38 : 35;
    std::vector<std::pair<int, int>> out;
    for (int c : cells) {
        auto it = at.find(c);
        if (it != at.end())
            out.emplace_back(it->second.first + offX, it->second.second - lowering - offY);
    }
    return out;
}

std::map<std::pair<int, int>, std::string>
readTutorialWords(const std::string& levelFile, const std::string& wordsFile,
                  std::map<std::pair<int, int>, std::vector<std::pair<int, int>>>* cells) {
    std::map<std::pair<int, int>, std::string> words;
    pugi::xml_document doc;
    if (fs::exists(levelFile) && doc.load_file(levelFile.c_str())) {
        pugi::xml_node list = plistValue(doc.child("plist").child("dict"), "LevelDataList");
        int level = 0;
        for (pugi::xml_node e = list.child("array"); e; e = e.next_sibling("array")) {
            ++level;
            pugi::xml_node board = e.child("dict");
            for (int t = 1; t <= 3; ++t)
                if (plistValue(board, t == 1 ? "Tips" : t == 2 ? "Tips2" : "Tips3")) {
                    words[{level, t}] = tipWords(board, t);
                    (*cells)[{level, t}] = tipCellCentres(board, t);
                }
        }
    }
    // Hand-written words win: lines "LEVEL TIP words", with "|" for a line break.
    std::ifstream in(wordsFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        int level = 0, tip = 0;
        if (!(ls >> level >> tip)) continue;
        std::string text;
        std::getline(ls, text);
        size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        text = text.substr(start);
        for (char& c : text)
            if (c == '|') c = '\n';
        words[{level, tip}] = text;
    }
    return words;
}

int usage() {
    std::fprintf(stderr, "usage: orchard_gen --out DIR --ranges FILE [--authored DIR] [--pot FILE] "
                         "[--english]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        std::string error;
        if (writeIcons(argv[2], "io.github.orchardglow.OrchardGlow", &error)) return 0;
        std::fprintf(stderr, "orchard_gen: %s\n", error.c_str());
        return 1;
    }
    std::string outDir, rangesPath, authoredDir, potPath;
    bool englishOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--english") {
            englishOnly = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        ++i;
        if (a == "--out")
            outDir = argv[i];
        else if (a == "--ranges")
            rangesPath = argv[i];
        else if (a == "--authored")
            authoredDir = argv[i];
        else if (a == "--pot")
            potPath = argv[i];
        else
            return usage();
    }
    if (outDir.empty() || rangesPath.empty()) return usage();
    auto started = std::chrono::steady_clock::now();
    std::string levelFile = authoredDir.empty() ? "" : authoredDir + "/LevelOfGuanKaList.plist";

    std::vector<CatalogueName> names;
    TipPairs tips;
    try {
        names = loadCatalogue(rangesPath, levelFile, &tips);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orchard_gen: %s\n", e.what());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "orchard_gen: %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }

    PictureContext context;
    if (!authoredDir.empty()) {
        context.mapPages = readMapPages(authoredDir + "/Mode1_Level.plist");
        context.tutorialText =
            readTutorialWords(levelFile, authoredDir + "/tutorials.txt", &context.tutorialCells);
    }

    std::string error;
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "orchard_gen: %s\n", what.c_str());
        return 1;
    };
    // Every language of the table is drawn from its catalogue; without authored content the
    // localised pictures stay English.
    PictureWords words;
    if (!authoredDir.empty() && !englishOnly) {
        for (const languages::Language& l : languages::kTable) {
            const std::string path = authoredDir + "/po/" + l.catalogue + ".po";
            PoCatalogue catalogue;
            if (!catalogue.load(path, &error)) return fail(error);
            words.setCatalogue(l.code, std::move(catalogue), path);
        }
    }
    context.words = &words;
    struct PictureJob {
        const CatalogueName* name;
        PictureDrawer draw;
        std::unique_ptr<Image> image;
        std::string error;
    };
    std::vector<PictureJob> jobs;
    std::vector<SheetFrame> sheetFrames;
    std::vector<std::string> fonts, sheets;
    int pictures = 0, particles = 0, armatures = 0;
    std::vector<const CatalogueName*> soundJobs;
    std::set<std::string> setAtlases; // the armature sets' pictures in each language
    for (const CatalogueName& n : names)
        if (n.kind == "armature") setAtlases.insert("Export/L%d_" + n.name + "0.png");
    for (const CatalogueName& n : names) {
        if (n.kind == "atlas") {
            if (!setAtlases.count(n.pattern))
                return fail(n.name + ": an atlas of no armature set in the catalogue");
            continue; // written with its armature set
        } else if (n.kind == "frame" || n.kind == "file") {
            auto drawer = findPictureDrawer(n.pattern, context);
            if (!drawer) return fail(n.name + ": no drawing for pattern " + n.pattern);
            jobs.push_back({&n, *drawer, nullptr, ""});
        } else if (n.kind == "font") {
            fonts.push_back(n.name);
        } else if (n.kind == "sheet") {
            sheets.push_back(n.name);
        } else if (n.kind == "particle") {
            if (!writeParticle(outDir, n.name, &error)) return fail(error);
            ++particles;
        } else if (n.kind == "armature") {
            bool hasWords = false;
            if (!writeArmatureSet(outDir, n.name, &words, &hasWords, &error)) return fail(error);
            const std::string atlas = "Export/L%d_" + n.name + "0.png";
            if (hasWords && !std::any_of(names.begin(), names.end(), [&](const CatalogueName& c) {
                    return c.pattern == atlas;
                }))
                return fail("armature " + n.name + " has words but catalogue-ranges.txt names no " +
                            atlas + " to draw them in each language");
            ++armatures;
        } else if (n.kind == "sound") {
            soundJobs.push_back(&n);
        } else if (n.kind == "authored") {
            continue; // checked and copied by the level tool's build step
        } else {
            return fail(n.name + ": unknown kind " + n.kind);
        }
    }
    // A picture with words that the catalogue does not name per language would show its
    // English words to every player.
    std::set<std::string> patterns;
    for (const CatalogueName& n : names)
        patterns.insert(n.pattern);
    for (const std::string& pattern : patterns)
        if (pattern.rfind("L%d_", 0) != 0 && drawsWords(pattern, context) &&
            !patterns.count("L%d_" + pattern))
            return fail(pattern + " has words but catalogue-ranges.txt names no L%d_" + pattern +
                        " to draw them in each language");
    // Pictures are independent, so they are drawn and written on all cores; fonts are opened
    // first because the face table is not shared safely.
    for (Font f : {Font::Bold, Font::Regular, Font::Condensed, Font::Serif})
        fontFace(f);
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            PictureJob& job = jobs[i];
            try {
                job.image = std::make_unique<Image>(job.draw(job.name->numbers));
            } catch (const std::exception& e) { // words missing or too long for their box
                job.error = job.name->name + ": " + e.what();
                continue;
            }
            std::string path = outDir + "/" + job.name->name;
            if (!makeParentDirs(path, &job.error)) continue;
            job.image->savePng(path, &job.error);
        }
    };
    unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    // Every picture that failed is named, so one run shows all the words to fix.
    // The template is written first: it is how a new string gets into the catalogues.
    if (!potPath.empty()) {
        std::ofstream pot(potPath, std::ios::binary);
        pot << PoCatalogue::templateText(words.asked());
        if (!pot) return fail(potPath + ": cannot write the template");
    }
    int failed = 0;
    for (PictureJob& job : jobs) {
        if (job.error.empty()) continue;
        fail(job.error);
        ++failed;
    }
    if (failed > 0) return fail(std::to_string(failed) + " pictures failed");
    std::vector<bool> inSheet(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        PictureJob& job = jobs[i];
        ++pictures;
        bool small = job.image->width() <= kSmallPicture && job.image->height() <= kSmallPicture;
        // Pictures of one language stay out of the sheet that every player loads.
        const bool oneLanguage = job.name->pattern.rfind("L%d_", 0) == 0;
        inSheet[i] = job.name->kind == "frame" || (small && !oneLanguage);
        if (inSheet[i]) sheetFrames.push_back({job.name->name, job.image.get()});
    }
    // The 2x set: every picture drawn again at twice the pixels into "@2x/" under the same name
    // (the engine takes it for windows of more than 1.5 pixels per point). Pictures not packed
    // into the sheet are written and let go, so the pass holds little more than the sheet's.
    auto doubleStarted = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<Image>> doubled(jobs.size());
    std::vector<std::string> doubleErrors(jobs.size());
    next = 0;
    auto doubleWorker = [&] {
        setDrawScale(2);
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const PictureJob& job = jobs[i];
            std::string& why = doubleErrors[i];
            try {
                doubled[i] = std::make_unique<Image>(job.draw(job.name->numbers));
            } catch (const std::exception& e) {
                why = "@2x/" + job.name->name + ": " + e.what();
                continue;
            }
            std::string path = outDir + "/@2x/" + job.name->name;
            if (makeParentDirs(path, &why)) doubled[i]->savePng(path, &why);
            if (!inSheet[i]) doubled[i].reset();
        }
    };
    pool.clear();
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(doubleWorker);
    for (auto& t : pool)
        t.join();
    for (const std::string& e : doubleErrors)
        if (!e.empty()) return fail(e);
    std::vector<SheetFrame> doubleFrames;
    for (size_t i = 0; i < jobs.size(); ++i)
        if (inSheet[i]) doubleFrames.push_back({jobs[i].name->name, doubled[i].get()});
    const double doubleSec =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - doubleStarted).count();
    // Sounds are independent too; the two long music tracks take most of the time, so they
    // come first and run beside the effects.
    auto soundStarted = std::chrono::steady_clock::now();
    std::stable_partition(soundJobs.begin(), soundJobs.end(), [](const CatalogueName* n) {
        return orchard_sound::isMusicName(n->name);
    });
    std::vector<std::string> soundErrors(soundJobs.size());
    next = 0;
    auto soundWorker = [&] {
        for (size_t i = next++; i < soundJobs.size(); i = next++)
            writeSound(outDir, soundJobs[i]->name, &soundErrors[i]);
    };
    pool.clear();
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(soundWorker);
    for (auto& t : pool)
        t.join();
    for (const std::string& e : soundErrors)
        if (!e.empty()) return fail(e);
    const size_t sounds = soundJobs.size();
    double soundSec =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - soundStarted).count();
    for (auto& [name, image] : particleTextures()) {
        std::string path = outDir + "/" + name;
        if (!makeParentDirs(path, &error) || !image.savePng(path, &error)) return fail(error);
    }
    if (!writeFonts(outDir, fonts, &error)) return fail(error);
    for (const std::string& sheet : sheets) {
        std::string png = fs::path(sheet).replace_extension(".png").string();
        if (!writeSheet(outDir, png, sheet, sheetFrames, &error)) return fail(error);
        if (!writeSheet(outDir + "/@2x", png, sheet, doubleFrames, &error)) return fail(error);
    }
    // The window's own icon (docks and task bars show it beside the title).
    if (!writeWindowIcon(outDir + "/WindowIcon.png", 64, &error)) return fail(error);
    double sec = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("orchard_gen: %d pictures (%zu sheet frames) and their 2x set (%.2f s), %zu fonts, "
                "%d particles, %d animation sets, %zu sounds (%.2f s), %zu tip pictures pairs in "
                "%.2f s\n",
                pictures, sheetFrames.size(), doubleSec, fonts.size(), particles, armatures, sounds,
                soundSec, tips.size(), sec);
    return 0;
}
