#pragma once

// The program's arguments, UTF-8 or not as the host hands them over, become the one wide command line the
// start-up reads: each argument decoded on its own (a malformed byte becomes U+FFFD) and the arguments
// joined with single blanks. The settings split the line at each "--" and trim the pieces, so quoting does
// not matter to them.

#include "vuvoz/base/String.h"

String CommandLineFromArguments(int count, const char* const* arguments);
