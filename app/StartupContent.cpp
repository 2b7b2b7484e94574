#include "app/StartupContent.h"

#include "board/LevelFile.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/platform/Content.h"
#include "engine/platform/Plist.h"
#include "engine/platform/PlistCache.h"
#include "engine/platform/TextList.h"
#include "engine/render/BitmapFont.h"

#include <algorithm>
#include <filesystem>
#include <optional>

using namespace grove;

namespace {

// Whether a content name can be used: named as missing or empty when it
// cannot. Only looks at the file (no read): what is read is read once, by
// the caches the game itself uses afterwards.
bool present(const std::string& name, std::vector<StartupContent::Problem>& problems) {
    if (!Content::exists(name)) {
        problems.push_back({name, "missing"});
        return false;
    }
    std::error_code ec;
    const std::optional<std::string> path = Content::resolve(name);
    if (path && std::filesystem::file_size(*path, ec) == 0 && !ec) {
        problems.push_back({name, "empty"});
        return false;
    }
    return true;
}

std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

void checkSheet(std::vector<StartupContent::Problem>& problems) {
    const std::string name = StartupContent::kMainSheet;
    if (!present(name, problems)) return;
    // Parsed through the cache the sprite frame cache reads it from.
    const auto sheet = PlistCache::load(*Content::resolve(name));
    const PlistValue* frames = sheet->ok ? sheet->root.find("frames") : nullptr;
    if (!frames || !frames->isDict() || frames->asDict().empty()) {
        problems.push_back({name, "holds no sprite frames"});
        return;
    }
    // The picture as the frame cache finds it: the metadata's name, else the
    // description's name with ".png".
    std::string picture = name.substr(0, name.size() - 6) + ".png";
    if (const PlistValue* meta = sheet->root.find("metadata"); meta && meta->isDict()) {
        const PlistValue* file = meta->find("textureFileName");
        if (!file || !file->isString()) file = meta->find("realTextureFileName");
        if (file && file->isString()) picture = folderOf(name) + file->asString();
    }
    present(picture, problems);
}

void checkFont(const std::string& name, std::vector<StartupContent::Problem>& problems) {
    if (!present(name, problems)) return;
    // The font cache the labels use: parsed here once, for them too.
    const BitmapFont* font = BitmapFont::get(name);
    if (!font) {
        problems.push_back({name, "cannot be read as a font"});
        return;
    }
    for (int page = 0; page < font->getPageCount(); ++page) {
        if (!font->getPage(page)) {
            problems.push_back({name, "a page picture is missing"});
            return;
        }
    }
}

void checkLevelFile(std::vector<StartupContent::Problem>& problems) {
    const std::string path = LevelFile::levelFilePath();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problems.push_back({path, "missing"});
        return;
    }
    if (std::filesystem::file_size(path, ec) == 0 && !ec) {
        problems.push_back({path, "empty"});
        return;
    }
    // The cache the board reads its levels from.
    const auto levels = PlistCache::load(path);
    if (!levels->ok) {
        problems.push_back({path, "cannot be read as a level file"});
        return;
    }
    if (LevelFile::levelCount(levels->root) == 0) problems.push_back({path, "holds no levels"});
}

void checkLevels(std::vector<StartupContent::Problem>& problems) {
    const size_t first = problems.size();
    checkLevelFile(problems);
    if (HarnessOptions::launched().levelsFile.empty()) return;
    for (size_t i = first; i < problems.size(); ++i)
        problems[i].installed = false;
}

void checkPositions(std::vector<StartupContent::Problem>& problems) {
    const std::string name = StartupContent::kMapPositions;
    if (!present(name, problems)) return;
    // The cache the level map reads its positions from.
    const auto positions = PlistCache::load(*Content::resolve(name));
    if (!positions->ok) {
        problems.push_back({name, "cannot be read as a map positions file"});
        return;
    }
    const PlistValue* list =
        positions->root.isDict() ? positions->root.find("PositionList") : nullptr;
    if (!list || !list->isArray()) {
        problems.push_back({name, "holds no \"PositionList\""});
        return;
    }
    // A map page needs at least one centre (two numbers) to show a button.
    for (const PlistValue& page : list->asArray()) {
        std::vector<int> values;
        if (page.isString()) TextList::appendIntegers(page.asString(), values);
        if (values.size() >= 2) return;
    }
    problems.push_back({name, "holds no level positions"});
}

} // namespace

const std::vector<std::string>& StartupContent::fonts() {
    static const std::vector<std::string> names = {
        "Select_Font_StarTotal.fnt",   "BatEnergy_Font_Num.fnt",
        "Booster_Num_Font.fnt",        "Game_Font_BerryTarget.fnt",
        "Game_Font_LvNo.fnt",          "Game_Font_Moves.fnt",
        "Game_Font_Score.fnt",         "Game_Font_ScoreForTarget.fnt",
        "LuckyWheel_ProgressFont.fnt", "Select_Font_LevelBtnNum.fnt",
        "Select_Font_LevelNum.fnt",    "Select_Font_StageNo.fnt",
        "Win_Font_ScoreNum.fnt"};
    return names;
}

std::vector<StartupContent::Problem> StartupContent::check() {
    std::vector<Problem> problems;
    checkSheet(problems);
    for (const std::string& font : fonts())
        checkFont(font, problems);
    checkLevels(problems);
    checkPositions(problems);
    return problems;
}

bool StartupContent::anyInstalled(const std::vector<Problem>& problems) {
    return std::any_of(problems.begin(), problems.end(),
                       [](const Problem& problem) { return problem.installed; });
}

std::string StartupContent::format(const Problem& problem) {
    return problem.file + " (" + problem.what + ")";
}
