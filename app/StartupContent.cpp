#include "app/StartupContent.h"

#include "board/LevelFile.h"
#include "engine/platform/Content.h"
#include "engine/platform/Plist.h"
#include "engine/render/BitmapFont.h"

#include <filesystem>
#include <optional>

using namespace grove;

namespace {

// The bytes of a content name, or the problem that stops it being read.
std::optional<std::string> readContent(const std::string& name,
                                       std::vector<StartupContent::Problem>& problems) {
    if (!Content::exists(name)) {
        problems.push_back({name, "missing"});
        return std::nullopt;
    }
    std::optional<std::string> bytes = Content::readFile(name);
    if (!bytes) {
        problems.push_back({name, "cannot be read"});
        return std::nullopt;
    }
    if (bytes->empty()) {
        problems.push_back({name, "empty"});
        return std::nullopt;
    }
    return bytes;
}

std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

void checkSheet(std::vector<StartupContent::Problem>& problems) {
    const std::string name = StartupContent::kMainSheet;
    const std::optional<std::string> bytes = readContent(name, problems);
    if (!bytes) return;
    const PlistLoad sheet = parsePlist(*bytes, name);
    const PlistValue* frames = sheet.ok ? sheet.root.find("frames") : nullptr;
    if (!frames || !frames->isDict() || frames->asDict().empty()) {
        problems.push_back({name, "holds no sprite frames"});
        return;
    }
    // The picture as the frame cache finds it: the metadata's name, else the
    // description's name with ".png".
    std::string picture = name.substr(0, name.size() - 6) + ".png";
    if (const PlistValue* meta = sheet.root.find("metadata"); meta && meta->isDict()) {
        const PlistValue* file = meta->find("textureFileName");
        if (!file || !file->isString()) file = meta->find("realTextureFileName");
        if (file && file->isString()) picture = folderOf(name) + file->asString();
    }
    readContent(picture, problems);
}

void checkFont(const std::string& name, std::vector<StartupContent::Problem>& problems) {
    const std::optional<std::string> bytes = readContent(name, problems);
    if (!bytes) return;
    std::string error;
    const RefPtr<BitmapFont> font = BitmapFont::parse(*bytes, name, error);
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

void checkLevels(std::vector<StartupContent::Problem>& problems) {
    const std::string path = LevelFile::levelFilePath();
    const std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        std::error_code ec;
        problems.push_back(
            {path, std::filesystem::exists(path, ec) ? "cannot be read" : "missing"});
        return;
    }
    if (bytes->empty()) {
        problems.push_back({path, "empty"});
        return;
    }
    const PlistLoad levels = parsePlist(*bytes, path);
    if (!levels.ok) {
        problems.push_back({path, "cannot be read as a level file"});
        return;
    }
    if (LevelFile::levelCount(levels.root) == 0) problems.push_back({path, "holds no levels"});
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
    return problems;
}

std::string StartupContent::format(const Problem& problem) {
    return problem.file + " (" + problem.what + ")";
}
