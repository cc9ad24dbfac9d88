#include "mkdata_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int RunMkdata(const std::string& folder) {
    std::filesystem::remove_all(folder);
    std::string command = std::string(ORVANTE_BINARY_DIR) + "/orvante-mkdata '" + folder + "'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
std::string generatedFolder;
void RemoveGeneratedFolder() { std::filesystem::remove_all(generatedFolder); }
}  // namespace

const std::string& StandInFolder() {
    if (generatedFolder.empty()) {
        generatedFolder = std::string(ORVANTE_BINARY_DIR) + "/test-standin-" + std::to_string(getpid());
        RunMkdata(generatedFolder);
        std::atexit(RemoveGeneratedFolder);
    }
    return generatedFolder;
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
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
}  // namespace

bool ReadPictureSize(const std::string& path, int* width, int* height) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    if (bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M') {
        *width = int32_t(Le32(bytes, 18));
        *height = int32_t(Le32(bytes, 22));
        return true;
    }
    if (bytes.size() >= 128 && std::string(bytes.begin(), bytes.begin() + 4) == "DDS ") {
        *height = int32_t(Le32(bytes, 12));
        *width = int32_t(Le32(bytes, 16));
        return true;
    }
    return false;
}

WorkingFolder::WorkingFolder(const std::string& folder) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

WorkingFolder::~WorkingFolder() { std::filesystem::current_path(previous); }
