// The multimedia kit as the game sees it. Everything behind these calls lives in platform/
// and is the only code that knows SDL. Handles are plain ints; 0 and -1 are never valid and
// every call given one of them does nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

typedef int32_t ImageHandle;
typedef int32_t SoundHandle;
typedef uint32_t ColorCode;

enum BlendMode { BLEND_NONE = 0, BLEND_ALPHA = 1, BLEND_ADD = 2 };
enum { DRAW_TARGET_BACK_BUFFER = -2 };
enum { PAD_KEYBOARD_ONLY = 0x1000, PAD_KEYBOARD_AND_PAD1 = 0x1001 };
enum { SOUND_PLAY_ONCE = 1, SOUND_PLAY_LOOP = 3 };
enum { KEY_ESCAPE = 1, KEY_SPACE = 57 };

// window and system
int SetWindowTitle(const char* text);
int ChangeWindowMode(int windowed);
int AllowWindowResize(int enable, int fit);
int EnableLogFile(int enable);
int StartPlatform();                       // 0, or -1 on failure (a window's says why on stderr)
int SetDisplayMode(int width, int height, int bits, int hz);
// A window's display that goes once it stands (its server ended, the window destroyed by another
// program) ends the process with status 1, after one line on stderr, in whichever call finds it.
int PumpWindowMessages();                  // 0, or -1 once the window is closed (or TERM or INT noted)
int PresentFrame();
int SelectDrawTarget(int target);
int ClearDrawTarget();
int32_t ReadMillisecondClock();            // 31 bits of milliseconds
void SleepMilliseconds(int32_t ms);        // lets a wait give the processor back
int ShutDownPlatform();
// The start-up question, asked after CheckDisplay and before StartPlatform: the box is shown from a
// child process, which would otherwise share the window's display connection. 1 for yes, -1 when the program was told to
// end (TERM or INT, caught as platform/process.h says) before or while the box was open, which is
// then gone; any failure of the box counts as no.
int AskYesNo(const char* text, const char* caption);

// pictures
int SetTransparentColor(int r, int g, int b);
ImageHandle LoadImageFile(const char* path, int flags);
int LoadImageGrid(const char* path, int count, int across, int down, int cellWidth, int cellHeight,
                  ImageHandle* handles);
ImageHandle MakeSubImage(int x, int y, int width, int height, ImageHandle source);
int ReleaseHandle(int32_t handle, int flags);   // a picture or a sound
int ReleaseAllImages(int flags);
int GetImageSize(ImageHandle handle, int* width, int* height);

// drawing
int DrawImageAt(int x, int y, ImageHandle handle, int useTransparency);
int DrawImageRotated(int x, int y, double scale, double angle, ImageHandle handle, int useTransparency,
                     int mirror);
int SetBlendState(int mode, int amount);
int SetTintColor(int r, int g, int b);
ColorCode MakeColorCode(int r, int g, int b);
int PaintRectangle(int x1, int y1, int x2, int y2, ColorCode color, int fill);
int PaintCircle(int x, int y, int radius, ColorCode color, int fill);

// sound
int SelectMidiPlayback(int enable);
int ReleaseAllSounds(int flags);
int SetSoundLoadMode(int mode);
SoundHandle LoadSoundFile(const char* path, int buffers, int flags);
int SetSoundVolume(int volume, SoundHandle handle);
int StartSound(SoundHandle handle, int playType, int fromStart);
int HaltSound(SoundHandle handle);
int IsSoundPlaying(SoundHandle handle);

// input: one snapshot per PumpWindowMessages
int ReadPadState(int which);
int IsKeyHeld(int scanCode);
int ReadMouseButtons();

// files. Paths are game paths ("Option/score_easy.dat"), resolved case-insensitively
// one component at a time when the exact name does not exist.
std::string ResolvePath(const char* path);
// Regular files only (through links), at most their first `limit` bytes: a huge file costs no more
// than that, and a missing file, a folder, a FIFO or a device gives false, at once, never opened.
// Why it gave false goes into *why when given: the system's reason, or what stands there instead of
// a file; errno is then ENOENT or ENOTDIR when nothing stands at the name (or at its folder's), and
// another error otherwise.
bool ReadFileStart(const char* path, size_t limit, std::vector<uint8_t>& bytes, std::string* why = nullptr);
// True the first time in a run (StartPlatform) that `name` is named on standard error by a line
// that names a file once a run, as the load lines do: a file read again and again is named once.
bool FirstTimeNamed(const std::string& name);
// Written whole to a fresh name beside it (created exclusively, so nothing standing at a name is
// ever opened) and renamed into place once on disk: 0666 less the umask for a new file, the old
// permissions for a file it replaces. False, with errno set to the system's reason, when it cannot
// be written (ENOENT: its folder is missing), and then the file is as it was and nothing is left
// beside it. Never creates a folder.
bool WriteWholeFile(const char* path, const void* data, size_t size);
// Regular files only, sorted by name case-insensitively; empty when the folder is missing.
std::vector<std::string> ListFolderFiles(const char* folder);
