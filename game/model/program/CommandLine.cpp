/*
 * Joins the arguments from index 0 on; a count of zero gives an empty string.
 */
#include "game/model/program/CommandLine.h"

String CommandLineFromArguments(int count, const char* const* arguments)
{
    String commandLine;
    for (int i = 0; i < count; ++i) {
        // An empty argument after the first still adds its blank.
        if (i > 0)
            commandLine.Append(u' ');
        commandLine.Append(String::FromUtf8(arguments[i]));
    }
    return commandLine;
}
