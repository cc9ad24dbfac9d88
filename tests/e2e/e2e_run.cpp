/*
 * Gives each test a fresh temporary game folder and runs built programs inside it through the
 * shell. The constructor makes the folder and an empty `data` folder in it; the destructor removes
 * everything. Write, Read, Exists and Lines take names relative to the folder. Run, RunProgram and
 * RunFed all go through RunIn.
 */
#include "tests/e2e/e2e_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

HeadlessRun::HeadlessRun()
{
    std::string pattern = (fs::temp_directory_path() / "orvante-e2e-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the pattern must be a writable buffer.
    folder = mkdtemp(pattern.data());
    // A game folder with every data file missing: the programs play there without them.
    fs::create_directory(folder / "data");
}

HeadlessRun::~HeadlessRun()
{
    // Errors are swallowed so the destructor cannot throw.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void HeadlessRun::Write(const std::string& name, const std::string& text) const
{
    fs::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << text;
}

std::string HeadlessRun::Read(const std::string& name) const
{
    std::ifstream in(folder / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HeadlessRun::Exists(const std::string& name) const { return fs::exists(folder / name); }

int HeadlessRun::Run(const std::string& arguments) const { return RunProgram("orvante-headless", arguments); }

static int RunIn(const fs::path& folder, const std::string& feed, const std::string& program,
                 const std::string& arguments)
{
    // Arguments are not quoted, so the shell splits them and turns `""` into an empty argument.
    std::string command = "cd '" + folder.string() + "' && " + feed + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                          std::string(ORVANTE_BINARY_DIR) + "/" + program + "' " + arguments +
                          " >stdout.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    // A run ended by a signal returns -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int HeadlessRun::RunProgram(const std::string& program, const std::string& arguments) const
{
    return RunIn(folder, "", program, arguments);
}

int HeadlessRun::RunFed(const std::string& feed, const std::string& arguments) const
{
    return RunIn(folder, "(" + feed + ") | ", "orvante-headless", arguments);
}

std::vector<std::string> HeadlessRun::Lines(const std::string& name) const
{
    std::vector<std::string> lines;
    std::istringstream text(Read(name));
    // A missing file reads as empty, giving no lines.
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}
