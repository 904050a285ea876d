// The program's entry: the arguments become the one wide command line the game's start-up reads.
#include "game/ProgramParts.h"
#include "game/model/program/Startup.h"
#include "vuvoz/String.h"

int main(int argc, char** argv)
{
    // The arguments are joined with single blanks; the settings split the line at each "--" and trim
    // the pieces, so quoting does not matter to them.
    String commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine.Append(u' ');
        commandLine.Append(String::FromUtf8(argv[i]));
    }
    InstallProgramParts();
    // Shown as an ordinary window: the instance and show state mean nothing here.
    return WinMain(nullptr, nullptr, commandLine.Chars(), 1);
}
