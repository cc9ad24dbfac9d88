#include "tools/mkdata/picture_art.h"

#include <algorithm>
#include <cctype>

#include "frontend/cutscenes.h"
#include "tools/mkdata/picture_files.h"
#include "tools/mkdata/text.h"

namespace {

std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool EndsWith(const std::string& text, const char* suffix) {
    std::string s = suffix;
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

// Colours by role; none lies near magenta, so compression never turns a colour transparent.
struct RoleColours {
    Rgb fill, dark, text;
};

RoleColours ColoursOf(PictureRole role) {
    switch (role) {
    case ROLE_SHIP: return {{40, 200, 255}, {10, 70, 140}, {255, 255, 255}};
    case ROLE_ARM: return {{70, 200, 80}, {20, 90, 30}, {255, 255, 255}};
    case ROLE_SHOT: return {{255, 235, 70}, {200, 120, 0}, {40, 30, 0}};
    case ROLE_BULLET: return {{255, 80, 40}, {255, 240, 220}, {255, 255, 255}};
    case ROLE_ENEMY: return {{210, 40, 40}, {90, 10, 10}, {255, 255, 255}};
    case ROLE_BOSS: return {{120, 70, 200}, {40, 20, 90}, {255, 255, 255}};
    case ROLE_ITEM: return {{240, 200, 0}, {120, 80, 0}, {255, 255, 255}};
    case ROLE_EFFECT: return {{120, 190, 255}, {20, 60, 120}, {255, 255, 255}};
    case ROLE_EXPLOSION: return {{255, 140, 0}, {255, 230, 90}, {255, 255, 255}};
    case ROLE_TILE: return {{60, 110, 70}, {30, 60, 40}, {220, 240, 220}};
    case ROLE_PORTRAIT: return {{230, 185, 150}, {90, 60, 120}, {255, 255, 255}};
    case ROLE_WINDOW: return {{20, 35, 100}, {200, 210, 255}, {255, 255, 255}};
    case ROLE_PANEL: return {{50, 55, 75}, {170, 180, 200}, {255, 255, 255}};
    case ROLE_CAPTION: return {{25, 25, 35}, {220, 200, 60}, {255, 240, 120}};
    case ROLE_SCREEN: return {{30, 40, 70}, {80, 100, 150}, {255, 255, 255}};
    case ROLE_DIGITS: return {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    case ROLE_FONT: return {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    case ROLE_STORY: return {{150, 170, 210}, {60, 50, 80}, {255, 255, 255}};
    case ROLE_STORY_FRAME: return {{110, 75, 45}, {50, 30, 15}, {255, 230, 190}};
    }
    return {{128, 128, 128}, {64, 64, 64}, {255, 255, 255}};
}

// Story panels take their sky from their name, so neighbouring panels of a scene differ.
Rgb StorySky(const std::string& label) {
    static const Rgb skies[] = {{150, 170, 210}, {200, 160, 120}, {120, 170, 140}, {180, 140, 190},
                                {210, 190, 110}, {110, 150, 190}, {190, 120, 120}, {140, 140, 160}};
    unsigned sum = 0;
    for (char c : label) sum = sum * 31 + static_cast<unsigned char>(c);
    return skies[sum % (sizeof skies / sizeof skies[0])];
}

void PaintCell(Raster& raster, PictureRole role, int x, int y, int w, int h, const std::string& label, int frame) {
    RoleColours colours = ColoursOf(role);
    int labelSize = std::clamp(h / 3, 7, 12);
    switch (role) {
    case ROLE_SHIP:
        FillTriangleUp(raster, x, y, w, h, colours.fill);
        FillTriangleUp(raster, x + w / 4, y + h / 3, w - w / 2, h - h / 3, colours.dark);
        break;
    case ROLE_ARM:
        FillEllipse(raster, x, y, w, h, colours.fill);
        FillEllipse(raster, x + w / 4, y + h / 4, w - w / 2, h - h / 2, colours.dark);
        break;
    case ROLE_SHOT:
        if (w > 2 * h || h > 2 * w) {
            FillRect(raster, x, y, w, h, colours.dark);
            FillRect(raster, x + w / 4, y + h / 4, w - w / 2, h - h / 2, colours.fill);
        } else {
            FillEllipse(raster, x, y, w, h, colours.dark);
            FillEllipse(raster, x + w / 6, y + h / 6, w - w / 3, h - h / 3, colours.fill);
        }
        break;
    case ROLE_BULLET:
        FillEllipse(raster, x, y, w, h, colours.fill);
        FillEllipse(raster, x + w / 3, y + h / 3, w - 2 * (w / 3), h - 2 * (h / 3), colours.dark);
        return;
    case ROLE_ENEMY:
        FillDiamond(raster, x, y, w, h, colours.fill);
        FillDiamond(raster, x + w / 4, y + h / 4, w - w / 2, h - h / 2, colours.dark);
        break;
    case ROLE_BOSS:
    case ROLE_WINDOW:
    case ROLE_PANEL:
    case ROLE_TILE:
        FillRect(raster, x, y, w, h, colours.fill);
        FrameRect(raster, x, y, w, h, colours.dark);
        if (w > 8 && h > 8) FrameRect(raster, x + 2, y + 2, w - 4, h - 4, colours.dark);
        break;
    case ROLE_ITEM:
        FillRect(raster, x + 1, y + 1, w - 2, h - 2, colours.fill);
        FrameRect(raster, x, y, w, h, colours.dark);
        labelSize = 12;
        break;
    case ROLE_EFFECT:
        FillRing(raster, x, y, w, h, std::max(2, std::min(w, h) / 8), colours.fill);
        break;
    case ROLE_EXPLOSION: {
        // grows with the frame, so a played sequence reads as a burst
        int step = frame % 12 + 4;
        int ew = w * step / 16, eh = h * step / 16;
        FillEllipse(raster, x + (w - ew) / 2, y + (h - eh) / 2, ew, eh, colours.fill);
        FillEllipse(raster, x + (w - ew / 2) / 2, y + (h - eh / 2) / 2, ew / 2, eh / 2, colours.dark);
        break;
    }
    case ROLE_PORTRAIT:
        FillRect(raster, x + w / 8, y + h / 2, w - w / 4, h - h / 2, colours.dark);
        FillEllipse(raster, x + w / 4, y + h / 8, w / 2, h / 2, colours.fill);
        break;
    case ROLE_CAPTION:
    case ROLE_SCREEN:
        FillRect(raster, x, y, w, h, colours.fill);
        FrameRect(raster, x, y, w, h, colours.dark);
        labelSize = std::clamp(h - 6, 7, 28);
        break;
    case ROLE_DIGITS:
    case ROLE_FONT:
        break;
    case ROLE_STORY:
        // a comic panel: sky, ground and a figure, with its name across the middle
        FillRect(raster, x, y, w, h, StorySky(label));
        FillRect(raster, x, y + h * 2 / 3, w, h - h * 2 / 3, colours.dark);
        FillEllipse(raster, x + w / 8, y + h / 3, w / 6, h / 2, colours.dark);
        FrameRect(raster, x, y, w, h, colours.dark);
        labelSize = std::clamp(h / 8, 7, 22);
        break;
    case ROLE_STORY_FRAME:
        // a full-screen frame, open where the panel shows through; the name goes below the captions
        FillRect(raster, x, y, w, h, colours.fill);
        FrameRect(raster, SCENE_PANEL_X - 3, SCENE_PANEL_Y - 3, SCENE_PANEL_W + 6, SCENE_PANEL_H + 6, colours.dark);
        FillRect(raster, SCENE_PANEL_X, SCENE_PANEL_Y, SCENE_PANEL_W, SCENE_PANEL_H, kMagenta);
        if (!label.empty()) DrawTextCentred(raster, x, y + h - 36, w, 32, label, 24, colours.text);
        return;
    }
    if (!label.empty()) DrawTextCentred(raster, x + 1, y + 1, w - 2, h - 2, label, labelSize, colours.text);
}

std::string GlyphText(char c) {
    if (c == 'x') return "\xC3\x97";   // the multiplication sign
    return std::string(1, c);
}

}  // namespace

std::vector<PlannedPicture> PlanPictures() {
    std::vector<PlannedPicture> plan;
    for (int32_t t = 0; t < pictureTableCount; t++) {
        const PictureTable& table = pictureTables[t];
        for (int32_t f = 0; f < table.count; f++) {
            const PictureFile& file = table.files[f];
            auto found = std::find_if(plan.begin(), plan.end(), [&](const PlannedPicture& p) {
                return Lower(p.path) == Lower(file.path);
            });
            if (found == plan.end()) {
                plan.push_back(PlannedPicture{});
                found = plan.end() - 1;
                found->path = file.path;
                found->role = file.role;
                found->label = file.label;
            }
            PlannedPicture& picture = *found;
            picture.width = std::max<int>(picture.width, file.width);
            picture.height = std::max<int>(picture.height, file.height);
            // Nothing cut from it: it is shown whole, by a handle table or by a screen of its own.
            if (file.cutCount == 0 && file.grid == nullptr) picture.whole = true;
            for (int c = 0; c < file.cutCount; c++) {
                const PictureCut& cut = file.cuts[c];
                picture.cuts.push_back(&cut);
                for (int i = 0; i < cut.count; i++) {
                    picture.width = std::max(picture.width, CutCellX(cut, i) + cut.w);
                    picture.height = std::max(picture.height, CutCellY(cut, i) + cut.h);
                }
            }
            if (file.grid != nullptr) {
                picture.grids.push_back(&file);
                picture.width = std::max(picture.width, file.gridAcross * file.cellWidth);
                picture.height = std::max(picture.height, file.gridDown * file.cellHeight);
            }
        }
    }
    for (PlannedPicture& picture : plan) {
        picture.width = std::max(picture.width, 1);
        picture.height = std::max(picture.height, 1);
    }
    return plan;
}

Raster PaintPicture(const PlannedPicture& picture) {
    Raster raster = MakeRaster(picture.width, picture.height, kMagenta);
    if (picture.whole) {
        std::string label = picture.label != nullptr ? picture.label : "";
        PaintCell(raster, picture.role, 0, 0, picture.width, picture.height, label, 11);
    }
    for (const PictureCut* cut : picture.cuts)
        for (int i = 0; i < cut->count; i++) {
            int x = CutCellX(*cut, i), y = CutCellY(*cut, i);
            if (cut->role == ROLE_DIGITS) {
                RoleColours colours = ColoursOf(ROLE_DIGITS);
                DrawTextCentred(raster, x, y, cut->w, cut->h, GlyphText(cut->glyphs[i]), cut->h, colours.text);
                continue;
            }
            std::string label = cut->label != nullptr ? cut->label : "";
            if (!label.empty() && cut->count > 1) {
                label += ' ';
                label += std::to_string(i);
            }
            PaintCell(raster, cut->role, x, y, cut->w, cut->h, label, i);
        }
    for (const PictureFile* grid : picture.grids)
        for (int n = 0; n < grid->gridCount; n++) {
            if (n <= 32 || n >= 127) continue;   // control codes and space stay empty
            int x = n % grid->gridAcross * grid->cellWidth, y = n / grid->gridAcross * grid->cellHeight;
            DrawTextCentred(raster, x, y, grid->cellWidth, grid->cellHeight, std::string(1, char(n)), grid->cellHeight,
                            ColoursOf(ROLE_FONT).text);
        }
    return raster;
}

std::vector<uint8_t> EncodePicture(const PlannedPicture& picture, const Raster& raster) {
    std::string lower = Lower(picture.path);
    if (EndsWith(lower, ".dds")) {
        if (picture.role == ROLE_FONT || picture.role == ROLE_PORTRAIT || picture.role == ROLE_STORY)
            return EncodeDdsUncompressed(raster);
        return EncodeDdsDxt1(raster);
    }
    return EncodeBmp24(raster);
}
