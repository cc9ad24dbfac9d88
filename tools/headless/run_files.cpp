#include "tools/headless/run_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/kit.h"
#include "platform/output_file.h"

namespace {

// The folder a name stands in, as written: all before its last '/'.
std::string FolderPart(const std::string& name)
{
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// A folder's real path: links and dots resolved; empty when it cannot be.
std::string RealPath(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    const std::string found = real ? real : "";
    std::free(real);
    return found;
}

// Where a name stands, or would be made: its folder's real path and its name. The name's own link,
// when it is one, is not followed.
std::string PlaceOfName(const std::string& file)
{
    const std::string folder = RealPath(FolderPart(file));
    if (!folder.empty()) return (folder == "/" ? "" : folder) + "/" + file.substr(file.rfind('/') + 1);
    std::error_code ignored;
    return std::filesystem::absolute(file, ignored).lexically_normal().string();
}

}  // namespace

bool SameInputStream(const char* a, const char* b)
{
    struct stat first, second;
    if (stat(ResolvePath(a).c_str(), &first) != 0 || stat(ResolvePath(b).c_str(), &second) != 0) return false;
    const bool stream = S_ISFIFO(first.st_mode) || S_ISSOCK(first.st_mode);
    return stream && SameNode(first, second);
}

bool SameOutputFile(const char* a, const char* b)
{
    struct stat first, second;
    const bool firstExists = stat(a, &first) == 0, secondExists = stat(b, &second) == 0;
    if ((firstExists && !S_ISREG(first.st_mode)) || (secondExists && !S_ISREG(second.st_mode))) return false;
    if (firstExists || secondExists) return firstExists && secondExists && SameNode(first, second);
    return PlaceOfName(NameLinksLeadTo(a)) == PlaceOfName(NameLinksLeadTo(b));
}

namespace {

// The folders of the game's own files, as the game names them.
const char* const GAME_FILE_FOLDERS[] = {"data", "newData", "Option"};

struct GameFolder {
    const char* name;
    std::string path;   // as it stands in the current folder
    struct stat node;
};

// Every folder of the current one that the game may take for one of its own: named so in any
// case, as the game finds it whatever case it asks in, or a link to a folder elsewhere.
std::vector<GameFolder> GameFolders()
{
    std::vector<GameFolder> found;
    for (const char* name : GAME_FILE_FOLDERS) {
        for (const std::string& entry : NamesIgnoringCase("", name)) {
            GameFolder folder{name, entry, {}};
            if (stat(entry.c_str(), &folder.node) == 0 && S_ISDIR(folder.node.st_mode)) found.push_back(folder);
        }
    }
    return found;
}

// The game folder that `folder`, or a folder above it, is. A folder that does not stand as written
// is found as the game finds its own (in any case), and one not made yet is taken for the nearest
// folder above it that is: a file named there would be a file of that folder.
const GameFolder* FolderAtOrAbove(std::string folder, const std::vector<GameFolder>& games)
{
    std::string real;
    for (folder = ResolvePath((folder + "/").c_str()); (real = RealPath(folder)).empty();) {
        if (folder == "." || folder == "/") return nullptr;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        folder = FolderPart(folder);
    }
    // A real path holds no links or dots, so each step up is the folder that holds the last.
    for (;;) {
        struct stat node;
        if (stat(real.c_str(), &node) == 0)
            for (const GameFolder& game : games)
                if (SameNode(node, game.node)) return &game;
        if (real == "/") return nullptr;
        real = FolderPart(real);
    }
}

// The game folder that holds `file` by another name (a hard link), or null.
const GameFolder* FolderHolding(const struct stat& file, const std::vector<GameFolder>& games)
{
    for (const GameFolder& game : games) {
        DIR* dir = opendir(game.path.c_str());
        if (!dir) continue;
        bool found = false;
        struct stat entry;
        while (dirent* listed = readdir(dir))
            found = found || (stat((game.path + "/" + listed->d_name).c_str(), &entry) == 0 &&
                              S_ISREG(entry.st_mode) && SameNode(entry, file));
        closedir(dir);
        if (found) return &game;
    }
    return nullptr;
}

// The regular files the run reads, and those its outputs were opened at so far.
std::vector<struct stat> filesOfTheRun;

}  // namespace

const char* GameFolderOfOutput(const char* path)
{
    if (!path || !*path) return nullptr;
    const std::string name(path);
    struct stat info;
    const bool exists = stat(path, &info) == 0;
    // A folder, or a name that can only be one, is no file: opening it as an output says so.
    if (name.back() == '/' || (exists && S_ISDIR(info.st_mode))) return nullptr;
    const std::vector<GameFolder> games = GameFolders();
    for (const std::string& place : {name, NameLinksLeadTo(path)})
        if (const GameFolder* game = FolderAtOrAbove(FolderPart(place), games)) return game->name;
    // A regular file reached by another name: a hard link, or a descriptor open on it.
    if (!exists || !S_ISREG(info.st_mode)) return nullptr;
    const GameFolder* holding = FolderHolding(info, games);
    return holding ? holding->name : nullptr;
}

void NoteFilesTheRunReads(const std::vector<std::string>& paths)
{
    filesOfTheRun.clear();
    struct stat info;
    for (const std::string& path : paths)
        if (stat(ResolvePath(path.c_str()).c_str(), &info) == 0 && S_ISREG(info.st_mode)) filesOfTheRun.push_back(info);
}

bool OutputIsAFileOfItsOwn(int fd, std::string* why)
{
    struct stat info;
    // A device, FIFO or socket keeps nothing to lose.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return true;
    for (const struct stat& other : filesOfTheRun) {
        if (SameNode(info, other)) {
            if (why) *why = "it now leads to a file the run reads or writes already";
            return false;
        }
    }
    const std::string name = NameOfOpenFile(fd);
    const std::vector<GameFolder> games = GameFolders();
    const GameFolder* game = name.empty() ? nullptr : FolderAtOrAbove(FolderPart(name), games);
    if (!game) game = FolderHolding(info, games);
    if (game) {
        if (why) *why = std::string("it now leads to a file of the game's ") + game->name + " folder";
        return false;
    }
    filesOfTheRun.push_back(info);
    return true;
}

OutputNode NodeOfOutput(int fd)
{
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return {true, info.st_dev, info.st_ino};
}

OutputNode NodeOfOutput(const char* path)
{
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return {true, info.st_dev, info.st_ino};
}

std::string WhyOutputIsLost(const char* path, const OutputNode& written)
{
    if (!written.regular) return "";
    struct stat now;
    // Removed, or moved away with its folder: what was written may stand elsewhere, but not here.
    if (stat(path, &now) != 0) return "the file written is no longer at that name";
    if (now.st_dev != written.device || now.st_ino != written.inode) return "another file took its name during the run";
    return "";
}
