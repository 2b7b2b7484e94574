// Preview of the generated content: lays pictures out the way the game screens place them and
// writes a few mock screens, so the art can be judged together.
//
//   orchard_content_preview CONTENT_DIR OUT_DIR

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// main stores the content folder here before anything is drawn, since pictures, sheets, fonts and
// map positions are all found relative to it. The screen functions are lists of put and label
// calls painted in order, later ones covering earlier ones. Both fetch pictures through load,
// which tries a file, then a sprite sheet frame, and remembers the result, so the cache owns the
// surfaces. Screen coordinates have their origin at the bottom left of a 480 by 800 screen and are
// flipped as they are drawn. The grid mode uses the same loading but lays the named pictures out
// in rows.
std::string gContent;

struct Surface {
    cairo_surface_t* s = nullptr;
    ~Surface() {
        if (s) cairo_surface_destroy(s);
    }
};

// Owns the surfaces that load hands out, so callers must not destroy them. A null entry marks a
// name that could not be read.
std::map<std::string, cairo_surface_t*>& cache() {
    static std::map<std::string, cairo_surface_t*> c;
    return c;
}

// Where a frame of a sprite sheet lies: the sheet picture (a content name) and the rectangle.
struct SheetFrame {
    // Relative to the content folder, in the form load accepts.
    std::string sheet;
    // In sheet pixels, measured from the sheet's top left corner.
    int x = 0, y = 0, w = 0, h = 0;
};

// Every frame of every sheet description in the content, read once. The generator writes these
// files itself, so a plain scan of their "<key>NAME</key> ... <key>frame</key>" runs suffices.
const std::map<std::string, SheetFrame>& sheetFrames() {
    static std::map<std::string, SheetFrame> frames;
    // A flag rather than a test for an empty map, so content without any sheets is not scanned
    // again at each lookup.
    static bool read = false;
    if (read) return frames;
    read = true;
    namespace fs = std::filesystem;
    // With an error code the iterator does not throw: a folder that cannot be opened gives no
    // entries and so an empty map.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(gContent, ec), end; it != end && !ec;
         it.increment(ec)) {
        if (it->path().extension() != ".plist") continue;
        std::ifstream in(it->path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        // Returns the text of the first <string> after the key, with the position where it ends,
        // or an empty text and npos. The 8 is the length of "<string>".
        auto stringAfter = [&](const std::string& key,
                               size_t from) -> std::pair<std::string, size_t> {
            size_t k = body.find("<key>" + key + "</key>", from);
            if (k == std::string::npos) return {"", std::string::npos};
            size_t a = body.find("<string>", k), b = body.find("</string>", a);
            if (a == std::string::npos || b == std::string::npos) return {"", std::string::npos};
            return {body.substr(a + 8, b - a - 8), b};
        };
        const std::string texture = stringAfter("textureFileName", 0).first;
        // A .plist without a texture name does not describe a sheet.
        if (texture.empty()) continue;
        const std::string folder = fs::relative(it->path().parent_path(), gContent, ec).string();
        // The texture is named relative to its description: a.png in sub/a.plist becomes
        // "sub/a.png". In the top folder the relative path is ".", and the texture name stands
        // alone.
        const std::string sheet =
            folder.empty() || folder == "." ? texture : folder + "/" + texture;
        for (size_t at = body.find("<key>frame</key>"); at != std::string::npos;
             at = body.find("<key>frame</key>", at + 1)) {
            // The frame's name is the key that opens its dict, just before.
            size_t dict = body.rfind("<dict>", at);
            // Walks backwards from the frame key: to the dict around it, then to the key before
            // that dict. In <key>A.png</key><dict><key>frame</key> this finds "A.png". It relies
            // on no other dict opening between the name and the frame key.
            size_t keyEnd =
                dict == std::string::npos ? std::string::npos : body.rfind("</key>", dict);
            size_t keyStart =
                keyEnd == std::string::npos ? std::string::npos : body.rfind("<key>", keyEnd);
            if (keyStart == std::string::npos) continue;
            const std::string name = body.substr(keyStart + 5, keyEnd - keyStart - 5);
            SheetFrame f;
            f.sheet = sheet;
            const std::string rect = stringAfter("frame", at).first;
            // "{{2,64},{58,50}}" gives x 2, y 64, w 58, h 50; text that yields fewer than four
            // numbers leaves the frame out. If two sheets hold the same name, emplace keeps the
            // one read first.
            if (std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h) == 4)
                frames.emplace(name, f);
        }
    }
    return frames;
}

// The caller owns the result. On failure cairo returns a surface in an error state rather than
// null, so it is released here and turned into nullptr.
cairo_surface_t* loadFile(const std::string& name) {
    cairo_surface_t* s = cairo_image_surface_create_from_png((gContent + "/" + name).c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// A picture by name: its own file, else the frame of that name cut from its sheet (the game
// finds both the same way).
cairo_surface_t* load(const std::string& name) {
    auto it = cache().find(name);
    // Also returns a remembered null, so a missing picture is looked for and reported once,
    // however often it is drawn.
    if (it != cache().end()) return it->second;
    cairo_surface_t* s = loadFile(name);
    if (!s) {
        auto frame = sheetFrames().find(name);
        // Going through load puts the sheet in the cache, so all its frames share one decoded
        // copy. If the sheet cannot be read, the frame fails too and both names are reported.
        cairo_surface_t* sheet = frame == sheetFrames().end() ? nullptr : load(frame->second.sheet);
        if (sheet) {
            const SheetFrame& f = frame->second;
            s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, f.w, f.h);
            cairo_t* cr = cairo_create(s);
            // Shifts the sheet so that the frame's corner lands on (0, 0): for a frame at (100,
            // 40), sheet pixel (100, 40) becomes the first pixel. The size of the new surface cuts
            // off the rest.
            cairo_set_source_surface(cr, sheet, -f.x, -f.y);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
    }
    if (!s) std::fprintf(stderr, "preview: cannot read %s\n", name.c_str());
    cache()[name] = s;
    return s;
}

// Draws a picture centred at (x, y) in screen points (origin bottom left).
void put(cairo_t* cr, const std::string& name, double x, double y, double scale = 1,
         double alpha = 1, double rotDeg = 0) {
    // A missing picture leaves a gap in the mock screen and the rest is still drawn.
    cairo_surface_t* s = load(name);
    if (!s) return;
    double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_save(cr);
    // Cairo counts y downwards from the top, so y 0 becomes row 800 and y 800 row 0.
    cairo_translate(cr, x, 800 - y);
    // Degrees to radians. As y points down here, a positive angle turns the picture clockwise.
    cairo_rotate(cr, rotDeg * 3.14159265 / 180);
    cairo_scale(cr, scale, scale);
    // The origin now lies at the requested point, so starting at minus half the size centres the
    // picture there and makes it turn and scale about its own centre.
    cairo_set_source_surface(cr, s, -w / 2, -h / 2);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// The rectangle on the font page, the offset from the pen and the top of the line to where it is
// drawn, and the pen's step to the next character. font fills it by position, so the order of the
// fields matters.
struct Glyph {
    int x, y, w, h, xo, yo, adv;
};
// Glyphs are keyed by character code. The page is a picture name that label passes to load.
struct Font {
    std::map<int, Glyph> glyphs;
    int lineHeight = 0;
    std::string page;
};

// Reads a text .fnt description line by line and keeps the result, so a font is parsed once. A
// file that cannot be opened gives an empty font, and label then stops because its page cannot be
// loaded. The returned reference stays valid while other fonts are added, as a std::map does not
// move its elements.
Font& font(const std::string& fnt) {
    static std::map<std::string, Font> fonts;
    auto it = fonts.find(fnt);
    if (it != fonts.end()) return it->second;
    Font f;
    std::ifstream in(gContent + "/" + fnt);
    std::string line;
    while (std::getline(in, line)) {
        auto val = [&](const std::string& key) {
            // The leading space and the "=" make the whole key match, so "x" does not find
            // "xoffset". Skipping key.size() + 2 passes both: for " x=12" the number starts 3
            // after p. A key that is absent counts as 0.
            size_t p = line.find(" " + key + "=");
            return p == std::string::npos ? 0 : std::atoi(line.c_str() + p + key.size() + 2);
        };
        if (line.rfind("common", 0) == 0) f.lineHeight = val("lineHeight");
        if (line.rfind("page", 0) == 0) {
            // The page name is taken from between the first and the last quote of the line.
            size_t a = line.find('"'), b = line.rfind('"');
            f.page = line.substr(a + 1, b - a - 1);
        }
        // The blank after "char" keeps out the "chars" line, which gives a count and no glyph.
        if (line.rfind("char ", 0) == 0)
            f.glyphs[val("id")] = {val("x"),       val("y"),       val("width"),   val("height"),
                                   val("xoffset"), val("yoffset"), val("xadvance")};
    }
    return fonts[fnt] = f;
}

// Label centred at (x, y) like the game's bitmap-font labels.
void label(cairo_t* cr, const std::string& fnt, const std::string& text, double x, double y,
           double scale = 1) {
    Font& f = font(fnt);
    cairo_surface_t* page = load(f.page);
    if (!page) return;
    // The whole width is needed before the first glyph can be placed, as the text is centred. It
    // is unscaled, since the scale is applied to the canvas below.
    int width = 0;
    for (char c : text)
        width += f.glyphs[(unsigned char)c].adv;
    cairo_save(cr);
    cairo_translate(cr, x, 800 - y);
    cairo_scale(cr, scale, scale);
    double pen = -width / 2.0, top = -f.lineHeight / 2.0;
    for (char c : text) {
        // The cast keeps bytes above 127 from becoming negative keys. A character the font lacks
        // gets an all-zero glyph, which draws nothing and takes no room.
        Glyph g = f.glyphs[(unsigned char)c];
        // A glyph without a picture, such as a blank, still moves the pen.
        if (g.w > 0) {
            cairo_save(cr);
            cairo_rectangle(cr, pen + g.xo, top + g.yo, g.w, g.h);
            cairo_clip(cr);
            // Puts the page where the glyph's corner meets its target. With pen -20, xo 1 and g.x
            // 100 the page starts at x -119, so its column 100 falls on -19; the clip hides the
            // neighbouring glyphs.
            cairo_set_source_surface(cr, page, pen + g.xo - g.x, top + g.yo - g.y);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        pen += g.adv;
    }
    cairo_restore(cr);
}

void boardScreen(cairo_t* cr) {
    put(cr, "play_bg1.png", 240, 400);
    const int layout[9][8] = {
        {1, 2, 3, 4, 5, 6, 1, 2},     {3, 4, 5, 6, 1, 2, 3, 4},    {5, 6, -1, -2, -3, 4, 5, 6},
        {2, 3, 4, 5, 6, 1, 2, 3},     {4, 5, -5, -6, -7, 3, 4, 5}, {6, 1, 2, 3, 4, 5, 6, 1},
        {1, 12, 13, 14, 15, 1, 2, 3}, {3, 4, 5, 16, 1, 2, 3, 4},   {5, 6, 1, 2, 3, 4, 5, 6}};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 8; ++c) {
            double x = 58 * c + 39 + 1, y = 652 - 58 * r - 60;
            put(cr, (r + c) % 2 ? "og_cube2.png" : "og_cube1.png", x, y);
            if (r == 2 && c < 2) put(cr, "ice_cube.png", x, y);
            if (r == 3 && c > 5) {
                put(cr, "ice_cube.png", x, y);
                put(cr, "ice_cube_double.png", x, y);
            }
            int k = layout[r][c];
            if (k >= 1 && k <= 6) put(cr, "Fruit" + std::to_string(k) + ".png", x, y);
            if (k < 0 && k >= -3) put(cr, "obstacleDrop" + std::to_string(-k) + ".png", x, y);
            if (k <= -5) put(cr, "obstale" + std::to_string(-k - 4) + ".png", x, y);
            if (k == 12) {
                put(cr, "Fruit3.png", x, y);
                put(cr, "Lock.png", x, y);
            }
            if (k == 13) {
                put(cr, "Fruit5.png", x, y);
                put(cr, "WaiPiece.png", x, y);
            }
            if (k == 14) {
                put(cr, "Bomb2.png", x, y);
                put(cr, "Bomb_Num_17.png", x, y);
            }
            if (k == 15) {
                put(cr, "OG_GameEffect_Horizontal.png", x, y - 2, 0.8);
                put(cr, "Fruit4.png", x, y);
                put(cr, "HLight4.png", x, y);
            }
            if (k == 16) put(cr, "Bee_1.png", x, y);
        }
    // a chain on row 5
    for (int c = 0; c < 3; ++c) {
        double x = 58 * c + 39 + 1, y = 652 - 58 * 8 - 60;
        if (c) put(cr, "OG_Line_2.png", x - 29, y);
        put(cr, "Light5.png", x, y);
    }
    put(cr, "OG_Game_Board.png", 240, 800 - 105);
    put(cr, "OG_Progress_ProgressColor.png", 240 - 80, 667, 1);
    put(cr, "OG_Progress_EmptyStar.png", 240 + 60, 665, 0.9);
    put(cr, "OG_Progress_FullStar.png", 240 - 40, 665, 0.9);
    label(cr, "Game_Font_LvNo.fnt", "12", 265, 785);
    label(cr, "Game_Font_Score.fnt", "1280", 285, 694);
    label(cr, "Game_Font_Moves.fnt", "18", 409, 718);
    put(cr, "BatEnergy_Board.png", 80, 700);
    put(cr, "Fruit2.png", 40, 700, 0.55);
    // The widest count the panel shows, where the panel puts it and its goal.
    label(cr, "BatEnergy_Font_Num.fnt", "88", 66, 700);
    label(cr, "BatEnergy_Font_Num.fnt", "/88", 97, 700);
    put(cr, "Booster_Background.png", 240, 80);
    put(cr, "OG_Game_StopBtn_1.png", 40, 85);
    put(cr, "Booster_lollipop_1.png", 145, 90);
    put(cr, "Booster_Num_Board.png", 145, 93);
    label(cr, "Booster_Num_Font.fnt", "3", 168, 74);
    put(cr, "Booster_Rainbow_1.png", 240, 90);
    put(cr, "Booster_Num_0.png", 240, 93);
    put(cr, "Booster_Reorder_0.png", 335, 90);
    put(cr, "Game_ScoreAdd-30.png", 160, 280);
    put(cr, "ThreeMoveLeft.png", 330, 520);
}

// Shows a result with two stars won and one missed. The black picture at 0.6 opacity dims the
// background and must come before the board, or it would dim that too.
void resultScreen(cairo_t* cr) {
    put(cr, "play_bg2.png", 240, 400);
    put(cr, "OG_Win_Black.png", 240, 400, 1, 0.6);
    put(cr, "OG_Win_Board.png", 240, 500);
    put(cr, "OG_Win_WinStar.png", 122, 610, 1, 1, -10);
    put(cr, "OG_Win_WinStar.png", 240, 620);
    put(cr, "OG_Fail_FailStar.png", 355, 610, 1, 1, 10);
    put(cr, "OG_Win_GreatTxt.png", 240, 520, 0.9);
    label(cr, "Select_Font_LevelNum.fnt", "12", 240 + 65, 715);
    put(cr, "OG_Win_ScoreTxt.png", 90 + 60, 450);
    label(cr, "Win_Font_ScoreNum.fnt", "12840", 320, 456);
    put(cr, "OG_Win_HighScoreTxt.png", 90 + 60, 400);
    label(cr, "Win_Font_ScoreNum.fnt", "15200", 320, 406);
    put(cr, "OG_CloseBtn_1.png", 420, 690);
    put(cr, "OG_Win_Google_Board.png", 240, 180);
    put(cr, "End_GetFreeCoin_Board.png", 170, 180);
    put(cr, "End_GetFreeCoin_FreeBtn_0.png", 370, 180);
    put(cr, "OG_Win_ReplayBtn_1.png", 160, 290);
    put(cr, "OG_Win_NextBtn_1.png", 330, 290);
    put(cr, "Select_TotalCoins.png", 110 + 50, 760);
    label(cr, "Select_Font_StarTotal.fnt", "250", 125 + 50, 760);
}

// Takes the level positions from the content and not from constants, so the mock map follows the
// generated one.
void mapScreen(cairo_t* cr) {
    put(cr, "play_bg2.png", 240, 400);
    put(cr, "level_mode1_Board.png", 240, 397);
    put(cr, "level_mode1_Route1.png", 240, 400);
    std::ifstream in(gContent + "/Mode1_Level.plist");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    // The positions are the first string of the file, written as x,y,x,y and so on. With no string
    // the list stays empty and no level buttons are drawn.
    size_t a = all.find("<string>"), b = all.find("</string>", a);
    std::vector<int> v;
    if (a != std::string::npos) {
        std::stringstream ss(all.substr(a + 8, b - a - 8));
        std::string p;
        while (std::getline(ss, p, ','))
            v.push_back(std::atoi(p.c_str()));
    }
    // Steps through the pairs; a last number without a partner is ignored.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        int idx = (int)i / 2;
        // The first six levels are open. Levels 1 to 5 count as played and get stars in the
        // pattern 1, 2, 3, 1, 2; the sixth is the current one and gets the light and the guide
        // instead.
        std::string pic = idx < 6 ? "OG_Level_LevelUnlock_1.png" : "OG_Level_LevelLock.png";
        put(cr, pic, v[i], v[i + 1]);
        label(cr, "Select_Font_LevelBtnNum.fnt", std::to_string(idx + 1), v[i], v[i + 1] + 8, 0.9);
        if (idx < 5)
            put(cr, "level_scene_Star" + std::to_string(1 + idx % 3) + ".png", v[i], v[i + 1] - 16);
        if (idx == 5) {
            put(cr, "light1.png", v[i], v[i + 1]);
            put(cr, "level_scene_LevelGuide.png", v[i], v[i + 1] + 50);
        }
    }
    put(cr, "StageNo.png", 240, 655);
    label(cr, "Select_Font_StageNo.fnt", "1", 240 - 85 + 50 + 60, 655);
    put(cr, "mode_Topboard.png", 240, 800 - 32); // bar line T = 776
    put(cr, "SceneTitle0.png", 240, 712);
    put(cr, "SceneTitle_LeftBtn.png", 100, 715);
    put(cr, "SceneTitle_RightBtn.png", 380, 715);
    put(cr, "OG_Level_BackBtn_1.png", 40, 772);
    put(cr, "LuckyWheel_Btn_1.png", 40, 705);
    put(cr, "Bonus_Btn_1.png", 440, 705);
    put(cr, "level_scene_StarBg.png", 160, 771);
    label(cr, "Select_Font_StarTotal.fnt", "15", 143, 771);
    label(cr, "Select_Font_StarTotal.fnt", "/", 180, 771);
    label(cr, "Select_Font_StarTotal.fnt", "1200", 220, 771);
    put(cr, "Select_TotalCoins.png", 325, 769);
    label(cr, "Select_Font_StarTotal.fnt", "250", 335, 771);
    put(cr, "CoinShop_Open_0.png", 340, 770, 1.1);
    put(cr, "SuperDeal_Btn_1.png", 450, 770);
    for (int i = 0; i < 5; ++i)
        put(cr, i == 0 ? "level_ChooseDot2.png" : "level_ChooseDot1.png", 160 + 35 * i, 100, 0.7);
}

void dialogsScreen(cairo_t* cr, int which) {
    put(cr, "play_bg3.png", 240, 400);
    put(cr, "OG_Win_Black.png", 240, 400, 1, 0.6);
    if (which == 0) { // lucky wheel
        double bx = 240 - 210, by = 490 - 257;
        put(cr, "LuckyWheel_board.png", 240, 490);
        put(cr, "LuckyWheel_Progress.png", bx + 209, by + 247);
        put(cr, "LuckyWheel_Circle.png", bx + 210, by + 247, 1, 1, -18);
        put(cr, "LuckyWheel_pointer.png", bx + 210, by + 247);
        put(cr, "LuckyWheel_Gift_Before.png", bx + 285, by + 55);
        label(cr, "LuckyWheel_ProgressFont.fnt", "3/10", bx + 210, by + 40);
        put(cr, "LuckyWheel_VideoBtn_0.png", bx + 210, by - 80);
        put(cr, "OG_CloseBtn_1.png", bx + 420, by + 514 - 40);
        put(cr, "Select_TotalCoins.png", bx + 100 + 50, by + 543);
    } else if (which == 1) { // coin shop
        double bx = 240 - 240, by = 440 - 330;
        put(cr, "CoinShop_Board.png", 240, 440);
        put(cr, "CoinShop_Btn1_0.png", bx + 160, by + 340);
        put(cr, "CoinShop_Btn2_0.png", bx + 330, by + 340);
        put(cr, "CoinShop_Btn3_0.png", bx + 160, by + 140);
        put(cr, "CoinShop_Btn4_0.png", bx + 330, by + 140);
        put(cr, "Select_TotalCoins.png", bx + 100 + 50, by + 600);
        put(cr, "OG_CloseBtn_1.png", bx + 440, by + 600);
        put(cr, "Result_error.png", bx + 240, by + 300);
    } else if (which == 2) { // level intro
        put(cr, "OG_Select_Board.png", 240, 460);
        label(cr, "Select_Font_LevelNum.fnt", "12", 300, 660);
        put(cr, "Gift_light.png", 240, 520);
        put(cr, "reward1.png", 240, 520);
        put(cr, "OG_Select_PlayBtn_1.png", 240, 310);
        put(cr, "OG_CloseBtn_1.png", 410, 650);
        put(cr, "Select_BreakRecordTxt.png", 180, 375);
        label(cr, "Win_Font_ScoreNum.fnt", "15200", 350, 380);
    } else { // pause + tutorial
        put(cr, "OG_Stop_Board.png", 240, 400);
        put(cr, "PauseMusic.png", 105, 445);
        put(cr, "PauseSound.png", 195, 445);
        put(cr, "PauseSilent.png", 195, 445);
        put(cr, "PauseMenu.png", 285, 445);
        put(cr, "PauseReplay1.png", 375, 445);
        put(cr, "OG_CloseBtn_1.png", 448, 566);
        put(cr, "PauseSwitchOn.png", 150, 280);
        put(cr, "PauseSwitchOff.png", 330, 280);
        put(cr, "Tutorial_Txt.png", 240, 221);
        put(cr, "RC_Tutorial_Finger.png", 200, 160);
    }
}

// Chooses the screen by number: 0 main menu, 1 continue offers, 2 doubling, 3 booster store, and
// any other value the special offer.
void moreScreens(cairo_t* cr, int which) {
    if (which == 0) { // main menu
        put(cr, "OG_Main_Bg.png", 240, 400);
        put(cr, "OG_Logo.png", 240, 620);
        put(cr, "OG_Main_PlayBtn_1.png", 240, 405);
        put(cr, "OG_Main_MusicBtn_1.png", 100, 150);
        put(cr, "OG_Main_SoundBtn_1.png", 190, 150);
        put(cr, "OG_Main_SoundBtnClose_1.png", 190, 150);
        put(cr, "Main_Like_1.png", 290, 150);
        put(cr, "OG_Main_CrownBtn_1.png", 390, 150);
        put(cr, "fx.png", 440, 770);
        put(cr, "ad_icon.png", 40, 765, 0.4);
        // Leaves early because the main menu has its own background; the other screens share the
        // dimmed play background below.
        return;
    }
    put(cr, "play_bg1.png", 240, 400);
    put(cr, "OG_Win_Black.png", 240, 400, 1, 0.6);
    if (which == 1) { // coin continue and video continue
        put(cr, "Continue_Board.png", 240, 420);
        put(cr, "Select_TotalCoins.png", 80 + 50, 630);
        label(cr, "Select_Font_StarTotal.fnt", "320", 140, 630);
        put(cr, "ContinueAni_tier3.png", 240, 430);
        put(cr, "Continue_Title1.png", 240, 515);
        put(cr, "Continue_BuyBtn_0.png", 240, 340);
        put(cr, "Continue_BuyNum_3.png", 240 - 150 + 200 + 46, 340);
        put(cr, "OG_CloseBtn_1.png", 450, 550);
        put(cr, "OG_VideoAd_Board.png", 240, 160, 0.6);
    } else if (which == 2) { // doubling
        double bx = 240 - 210, by = 470 - 230;
        put(cr, "LuckyBonus_Board.png", 240, 470);
        put(cr, "LuckyBonus_Light.png", bx + 210, by + 340);
        put(cr, "Reward_Coins.png", bx + 210, by + 340);
        put(cr, "Reward_Coins_30.png", bx + 210, by + 265);
        put(cr, "LuckyBonus_GotBtn_0.png", bx + 210, by + 160);
        // The sum is bx + 190, 20 left of the button's centre, so the badge fills the left part
        // and leaves the caption on the right free.
        put(cr, "LuckyBonus_BtnCoin_30.png", bx + 210 - 100 + 80, by + 160);
        put(cr, "LuckyBonus_VideoBtn_0.png", bx + 210, by + 90);
        put(cr, "LuckyBonus_BtnCoin_30.png", bx + 210 - 120 + 70 + 10, by + 90);
        put(cr, "LuckyBonus_X2.png", bx + 210 - 50 + 65, by + 90);
        put(cr, "OG_CloseBtn_1.png", bx + 420 - 40, by + 460 - 75);
    } else if (which == 3) { // booster store
        double bx = 240 - 210, by = 440 - 220;
        put(cr, "Booster_StoreBoard.png", 240, 440);
        put(cr, "Booster_StoreBoard_2.png", bx + 220, by + 250);
        put(cr, "Booster_BuyButton_2.png", bx + 210, by + 90, 0.9);
        put(cr, "Select_TotalCoins.png", bx + 80 + 50, by + 400);
        put(cr, "OG_CloseBtn_1.png", bx + 390, by + 415);
    } else { // special offer
        put(cr, "SuperDeal_Board.png", 240, 480);
        // The rays share the gift's centre and are drawn first, to shine out from behind it.
        put(cr, "SuperDealAni_rays.png", 240, 480 - 310 + 330);
        put(cr, "SuperDealAni_gift.png", 240, 480 - 310 + 330);
        put(cr, "OG_CloseBtn_1.png", 240 - 220 + 400, 480 - 310 + 510);
    }
}

} // namespace

// Pictures side by side on a checker backdrop: orchard_content_preview DIR --grid OUT NAME...
int grid(int argc, char** argv) {
    const int width = 1400;
    // Pictures are placed first and painted later, because the height of the output is not known
    // until the last row is filled.
    int x = 0, y = 0, row = 0;
    std::vector<std::tuple<std::string, int, int>> placed;
    // Names start at the fifth argument, after the program, the content folder, --grid and the
    // output file.
    for (int i = 4; i < argc; ++i) {
        cairo_surface_t* s = load(argv[i]);
        if (!s) continue;
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        // Starts a new row when the picture would pass the right edge. Three pictures 466 wide sit
        // at 0, 474 and 948, and as 948 + 466 = 1414 is over 1400 the third wraps. The next row
        // begins 8 below the tallest picture of this one.
        if (x + w > width) {
            x = 0;
            y += row + 8;
            row = 0;
        }
        placed.emplace_back(argv[i], x, y);
        x += w + 8;
        row = std::max(row, h);
    }
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, y + row);
    cairo_t* cr = cairo_create(out);
    for (int cy = 0; cy < y + row; cy += 16)
        for (int cx = 0; cx < width; cx += 16) {
            cairo_rectangle(cr, cx, cy, 16, 16);
            // cx and cy are multiples of 16, so the sum divided by 16 alternates between odd and
            // even from square to square.
            cairo_set_source_rgb(cr, ((cx + cy) / 16) % 2 ? 0.35 : 0.45, 0.45, 0.55);
            cairo_fill(cr);
        }
    for (auto& [name, px, py] : placed) {
        // Comes from the cache and is not null, as names that failed to load were left out of
        // placed.
        cairo_set_source_surface(cr, load(name), px, py);
        cairo_paint(cr);
    }
    cairo_surface_write_to_png(out, argv[3]);
    cairo_destroy(cr);
    cairo_surface_destroy(out);
    return 0;
}

int main(int argc, char** argv) {
    // Tested before the argument count, since the grid form takes more than the two arguments of
    // the normal one.
    if (argc >= 4 && std::string(argv[2]) == "--grid") {
        gContent = argv[1];
        return grid(argc, argv);
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: orchard_content_preview CONTENT_DIR OUT_DIR\n");
        return 2;
    }
    gContent = argv[1];
    std::string out = argv[2];
    // four screens side by side per sheet
    auto sheet = [&](const std::string& file,
                     const std::vector<std::function<void(cairo_t*)>>& screens) {
        int n = (int)screens.size();
        // Screens are 480 wide with gaps of 10, so three need 1460 and four need 1950. The gaps
        // stay transparent.
        cairo_surface_t* s =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 480 * n + 10 * (n - 1), 800);
        cairo_t* cr = cairo_create(s);
        for (int i = 0; i < n; ++i) {
            cairo_save(cr);
            cairo_translate(cr, i * 490, 0);
            cairo_rectangle(cr, 0, 0, 480, 800);
            // Many pictures reach past the edge of the screen; the clip keeps them out of the
            // neighbouring screen. The restore after the call lifts it again, along with the
            // shift.
            cairo_clip(cr);
            screens[i](cr);
            cairo_restore(cr);
        }
        // The output folder has to exist, as nothing here creates it.
        cairo_surface_write_to_png(s, (out + "/" + file).c_str());
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    };
    sheet("preview-play.png", {boardScreen, resultScreen, mapScreen});
    sheet("preview-dialogs.png",
          {[](cairo_t* cr) { dialogsScreen(cr, 0); }, [](cairo_t* cr) { dialogsScreen(cr, 1); },
           [](cairo_t* cr) { dialogsScreen(cr, 2); }, [](cairo_t* cr) { dialogsScreen(cr, 3); }});
    sheet("preview-more.png",
          {[](cairo_t* cr) { moreScreens(cr, 0); }, [](cairo_t* cr) { moreScreens(cr, 1); },
           [](cairo_t* cr) { moreScreens(cr, 2); }, [](cairo_t* cr) { moreScreens(cr, 3); },
           [](cairo_t* cr) { moreScreens(cr, 4); }});
    // Done after the last sheet because the screens share these surfaces, and the cache still
    // holds the pointers afterwards, so nothing may be drawn from here on. Names that failed to
    // load have null entries and are skipped.
    for (auto& [name, s] : cache())
        if (s) cairo_surface_destroy(s);
    return 0;
}
