// orvante: the game, in the current folder. It takes no options; a word that is no option is left
// alone, as it always was.
#include "platform/kit.h"
#include "platform/process.h"
#include "tools/command_line.h"
#include "tools/game_folder.h"

int WinMain();

static const char* const ORVANTE_USAGE =
    "usage: orvante\n"
    "Plays ORVANTE THE QUILLSTAR in the current folder, which holds its data/, Option/ and replay/\n"
    "folders (orvante-mkdata DIR writes a stand-in one). It asks at start-up whether to run full\n"
    "screen and takes no options.\n";

int main(int argc, char** argv)
{
    SetUpStandardDescriptors();
    IgnoreBrokenPipes();
    int answered = AnswerHelpOrRefuse("orvante", ORVANTE_USAGE, nullptr, 0, argc, argv);
    if (answered >= 0) return answered;
    if (RefuseOutsideGameFolder("orvante")) return 1;
    // From here to its end TERM and INT end the game as closing its window would: while it looks
    // for its display and asks its question too, the look and the box going with it.
    CatchEndingSignals();
    // A game nobody can see would run until killed: refused before the start-up question. Told to
    // end while it looks, the game ends as it would at the question.
    const int display = CheckDisplay();
    if (display != 0) return display == -1 ? 1 : 0;
    // A video start that failed has said why; a display that went has ended the game itself.
    return WinMain() == 0 ? 0 : 1;
}
