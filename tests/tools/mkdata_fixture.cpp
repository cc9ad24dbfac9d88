#include "mkdata_fixture.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

int RunMkdata(const std::string& folder) {
    // Anything left from an earlier generation is removed before the generator writes.
    std::filesystem::remove_all(folder);
    std::string command = std::string(ORVANTE_BINARY_DIR) + "/orvante-mkdata '" + folder + "'";
    int status = std::system(command.c_str());
    // A generator ended by a signal, or a shell that could not be started, gives -1 rather than an
    // exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace fs = std::filesystem;

// One folder in the build tree serves every test process of every run: it is made again only when
// the generator has been rebuilt since. Test processes run in parallel, so one generates under a
// lock while the others wait for it.
const std::string& StandInFolder() {
    // A function-local static: the lambda runs once per process, and the language makes that first
    // run thread-safe.
    static const std::string folder = [] {
        std::string root = std::string(ORVANTE_BINARY_DIR) + "/test-standin";
        std::string stamp = root + ".stamp";
        std::string generator = std::string(ORVANTE_BINARY_DIR) + "/orvante-mkdata";
        int lock = open((root + ".lock").c_str(), O_CREAT | O_RDWR, 0644);
        // If the lock file cannot be opened, generation goes ahead without the lock.
        if (lock >= 0) flock(lock, LOCK_EX);
        std::error_code error;
        // Any failed filesystem query sets error, so the folder counts as out of date and is
        // generated again.
        bool current = fs::exists(stamp, error) && fs::is_directory(root, error) &&
                       fs::last_write_time(stamp, error) >= fs::last_write_time(generator, error) && !error;
        if (!current) {
            // The stamp is written only after a successful run, so a failed or cut-short
            // generation is redone by the next process.
            fs::remove(stamp, error);
            if (RunMkdata(root) == 0) std::ofstream(stamp) << "generated\n";
        }
        if (lock >= 0) {
            flock(lock, LOCK_UN);
            close(lock);
        }
        return root;
    }();
    return folder;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return bytes;
}

namespace {
// Little-endian: the bytes 01 02 00 00 give 0x0201, which is 513.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
}  // namespace

// Only the header: the pictures run to megabytes and tests ask for many sizes.
bool ReadPictureSize(const std::string& path, int* width, int* height) {
    // 128 bytes cover both headers: a BMP needs 54 and a DDS needs 128.
    std::vector<uint8_t> bytes(128);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    if (bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M') {
        *width = int32_t(Le32(bytes, 18));
        *height = int32_t(Le32(bytes, 22));
        return true;
    }
    // In a DDS header, height comes before width, at offsets 12 and 16.
    if (bytes.size() >= 128 && std::string(bytes.begin(), bytes.begin() + 4) == "DDS ") {
        *height = int32_t(Le32(bytes, 12));
        *width = int32_t(Le32(bytes, 16));
        return true;
    }
    return false;
}

// The old folder is taken in the initializer, before the change.
WorkingFolder::WorkingFolder(const std::string& folder) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder() { std::filesystem::current_path(previous); }

void LinkStandInData(const fs::path& folder) {
    for (const char* name : {"data", "newData"}) fs::create_directory_symlink(fs::path(StandInFolder()) / name, folder / name);
}

StandInGameFolder::StandInGameFolder() : previous(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "orvante-game-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the XXXXXX in pattern's own
    // buffer.
    folder = mkdtemp(pattern.data());
    LinkStandInData(folder);
    fs::current_path(folder);
}

StandInGameFolder::~StandInGameFolder() {
    // The error_code overloads keep the destructor from throwing, and removal is tried even if the
    // old folder is gone.
    std::error_code ignored;
    fs::current_path(previous, ignored);
    fs::remove_all(folder, ignored);
}
