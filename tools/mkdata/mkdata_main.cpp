// orvante-mkdata DIR: writes a complete stand-in game folder into DIR.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/stage/asset_tables.h"
#include "platform/kit.h"
#include "tools/command_line.h"
#include "tools/mkdata/demo_replay.h"
#include "tools/mkdata/picture_art.h"
#include "tools/mkdata/sound_synth.h"
#include "tools/mkdata/text.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

bool WritePictures(const std::filesystem::path& root) {
    for (const PlannedPicture& picture : PlanPictures()) {
        Raster raster = PaintPicture(picture);
        if (!WriteFile(root / picture.path, EncodePicture(picture, raster))) return false;
    }
    return true;
}

bool WriteSounds(const std::filesystem::path& root) {
    for (const SoundEffectFile& effect : soundEffectFiles)
        if (!WriteFile(root / effect.path, SynthesizeEffectWav(effect))) return false;
    std::set<std::string> written;
    for (const MusicSetRow& row : musicSetRows)
        for (const char* path : row.paths) {
            if (path == nullptr || !written.insert(path).second) continue;
            std::vector<uint8_t> bytes = SynthesizeMusicOgg(path);
            if (bytes.empty() || !WriteFile(root / path, bytes)) return false;
        }
    return true;
}

bool WriteFolders(const std::filesystem::path& root) {
    for (const char* folder : {"Option", "replay/easy", "replay/normal", "replay/hard", "replay/insane"}) {
        std::error_code error;
        std::filesystem::create_directories(root / folder, error);
        if (error) return false;
    }
    // The game asks for "option/mihon.rpy" and resolves the folder's case, so one folder serves.
    std::vector<uint8_t> demo = MakeDemoReplay(root);
    return !demo.empty() && WriteFile(root / "Option/mihon.rpy", demo);
}

}  // namespace

static const char* const MKDATA_USAGE =
    "usage: orvante-mkdata DIR\n"
    "Writes a complete stand-in game folder into DIR: data/ and newData/ (every picture, sound\n"
    "effect and music file the game loads), Option/ with the demo replay, and replay/easy, normal,\n"
    "hard and insane. Files of those names already in DIR are replaced; scores and options stay.\n";

int main(int argc, char** argv) {
    OpenClosedStandardDescriptors();
    int answered = AnswerHelpOrRefuse("orvante-mkdata", MKDATA_USAGE, nullptr, 0, argc, argv);
    if (answered >= 0) return answered;
    if (argc != 2) return RefuseCommandLine("orvante-mkdata", "one folder, DIR, is needed");
    std::filesystem::path root = argv[1];
    if (!OpenTextFonts()) {
        std::fprintf(stderr, "orvante-mkdata: cannot open the DejaVu fonts (package fonts-dejavu-core)\n");
        return 1;
    }
    bool ok = WritePictures(root) && WriteSounds(root) && WriteFolders(root);
    CloseTextFonts();
    if (!ok) {
        std::fprintf(stderr, "orvante-mkdata: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
