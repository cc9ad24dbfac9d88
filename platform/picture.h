// Pictures inside the kit: a sheet holds the pixels, every handle is a rectangle of a sheet.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/image_decode.h"

struct SDL_Texture;

uint64_t NewSheetSerial();
// Frees every picture and forgets the transparent colour.
void ResetPictureState();

struct Sheet {
    uint64_t serial = NewSheetSerial();   // never reused, so what is made from a sheet can name it
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;        // emptied once the window holds the sheet as a texture
    bool opaque = false;              // every texel fully opaque: drawn without blending
    ImageKind kind = IMAGE_KIND_BMP24;   // of the file, as its header told
    // A sheet is read when first drawn (PrepareSheet): until then it holds its file's path and
    // the transparent colour in force when it was loaded.
    bool pending = false;
    bool keyed = false;
    uint8_t key[3] = {};
    std::string path;
    bool unreadable = false;          // reading failed: the sheet draws nothing
    bool textureTried = false;        // the window's renderer was offered the pixels
    // The software picture's map of each row as runs of transparent, opaque and partly
    // transparent texels, built the first time it draws from the sheet: run r of row y starts at
    // x = runX[runStart[y] + r] and ends where the next begins (the last at the row's end).
    std::vector<int32_t> runStart;
    std::vector<int32_t> runX;
    std::vector<uint8_t> runKind;
    SDL_Texture* texture = nullptr;   // the window's copy, when there is a window
    // Where the copy lies: small sheets share one larger texture with others.
    int textureX = 0, textureY = 0, textureWidth = 0, textureHeight = 0;
    Sheet() = default;
    Sheet(const Sheet&) = delete;   // a sheet is one thing: its serial and texture are its own
    Sheet& operator=(const Sheet&) = delete;
    ~Sheet();
};

// A sub-image may reach outside its sheet; the part outside is transparent.
struct Picture {
    std::shared_ptr<Sheet> sheet;
    int x = 0, y = 0, width = 0, height = 0;
};

const Picture* FindPicture(int32_t handle);
// Reads a pending sheet and, with a window that draws, hands it to the renderer; false when the
// sheet has no pixels to draw. Play never depends on it: sizes and handles come from the header.
bool PrepareSheet(Sheet& sheet);
