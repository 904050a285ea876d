// The program's entry: the arguments become the one wide command line the game's start-up reads.
#include "game/ProgramParts.h"
#include "game/model/program/CommandLine.h"
#include "game/model/program/Startup.h"
#include "vuvoz/base/String.h"

int main(int argc, char** argv)
{
    const String commandLine = CommandLineFromArguments(argc - 1, argv + 1);
    InstallProgramParts();
    // Shown as an ordinary window: the instance and show state mean nothing here.
    return WinMain(nullptr, nullptr, commandLine.Chars(), 1);
}
