// orvante-mkdata DIR: writes a complete stand-in game folder into DIR.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/stage/asset_tables.h"
#include "platform/kit.h"
#include "platform/one_line.h"
#include "platform/process.h"
#include "tools/command_line.h"
#include "tools/mkdata/demo_replay.h"
#include "tools/mkdata/picture_art.h"
#include "tools/mkdata/sound_synth.h"
#include "tools/mkdata/text.h"

namespace {

// The generator works inside DIR, so every name it writes is a game path. The first write that
// fails stops it, kept here to be named.
struct Failure {
    std::string path;   // in DIR; empty for DIR itself
    std::string why;
};
Failure failure;

bool Fail(const std::string& path, const std::string& why)
{
    failure = Failure{path, why};
    return false;
}

// Makes a folder, and those above it; `named` is how a failure names it.
bool MakeFolder(const std::filesystem::path& folder, const std::string& named)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return !error || Fail(named, error.message());
}

// Written beside its name and renamed into place, as the game saves its files: whatever stood at
// the name (an older file, a FIFO, a link) is replaced, never opened, and a run cut short leaves
// no half file. Nothing more is written once an ending signal has come: every file comes through
// here, so the run stops at the next one.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (EndingSignalCaught()) return false;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!MakeFolder(folder, folder.string())) return false;
    return WriteWholeFile(path.c_str(), bytes.data(), bytes.size()) || Fail(path, std::strerror(errno));
}

bool WritePictures()
{
    for (const PlannedPicture& picture : PlanPictures()) {
        Raster raster = PaintPicture(picture);
        if (!WriteFile(picture.path, EncodePicture(picture, raster))) return false;
    }
    return true;
}

bool WriteSounds()
{
    for (const SoundEffectFile& effect : soundEffectFiles)
        if (!WriteFile(effect.path, SynthesizeEffectWav(effect))) return false;
    std::set<std::string> written;
    for (const MusicSetRow& row : musicSetRows)
        for (const char* path : row.paths) {
            if (path == nullptr || !written.insert(path).second) continue;
            std::vector<uint8_t> bytes = SynthesizeMusicOgg(path);
            if (bytes.empty()) return Fail(path, "the music could not be encoded");
            if (!WriteFile(path, bytes)) return false;
        }
    return true;
}

bool WriteFolders()
{
    for (const char* folder : {"Option", "replay/easy", "replay/normal", "replay/hard", "replay/insane"})
        if (!MakeFolder(folder, folder)) return false;
    // The game asks for "option/mihon.rpy" and resolves the folder's case, so one folder serves.
    // Only a demo flown to its end is written: one cut short would end in a game over.
    std::vector<uint8_t> demo = MakeDemoReplay();
    return !demo.empty() && WriteFile("Option/mihon.rpy", demo);
}

}  // namespace

static const char* const MKDATA_USAGE =
    "usage: orvante-mkdata DIR\n"
    "Writes a complete stand-in game folder into DIR: data/ and newData/ (every picture, sound\n"
    "effect and music file the game loads), Option/ with the demo replay, and replay/easy, normal,\n"
    "hard and insane. Files of those names already in DIR are replaced; scores and options stay.\n";

int main(int argc, char** argv)
{
    SetUpStandardDescriptors();
    IgnoreBrokenPipes();
    int answered = AnswerHelpOrRefuse("orvante-mkdata", MKDATA_USAGE, nullptr, 0, argc, argv);
    if (answered >= 0) return answered;
    if (argc != 2) return RefuseCommandLine("orvante-mkdata", "one folder, DIR, is needed");
    // Never taken for the current folder.
    if (argv[1][0] == '\0') return RefuseCommandLine("orvante-mkdata", "DIR needs a folder name");
    const std::filesystem::path root = argv[1];
    if (!OpenTextFonts()) {
        std::fprintf(stderr, "orvante-mkdata: cannot open the DejaVu fonts (package fonts-dejavu-core)\n");
        return 1;
    }
    // TERM and INT are noted from here on, and the generator stops at the next file, or the demo at
    // its next frame, with its copies; then it ends by the signal, so that a script running it sees
    // it did not finish. HUP and QUIT end it at once, its copies with it. One it was started
    // ignoring stays ignored.
    CatchEndingSignals();
    bool ok = MakeFolder(root, "");
    if (ok && chdir(root.c_str()) != 0) ok = Fail("", std::strerror(errno));
    ok = ok && WritePictures() && WriteSounds() && WriteFolders();
    CloseTextFonts();
    if (EndingSignalCaught()) EndByCaughtSignal();
    if (!ok) {
        // The demo says for itself why it was not flown.
        const std::filesystem::path named = failure.path.empty() ? root : root / failure.path;
        if (!failure.why.empty())
            std::fprintf(stderr, "orvante-mkdata: cannot write %s: %s\n", EscapedName(named.string()).c_str(),
                         failure.why.c_str());
        return 1;
    }
    return 0;
}
