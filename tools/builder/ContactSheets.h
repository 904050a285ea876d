#pragma once
// Contact sheets of a sprite bank, for a person to look at: one PNG per group of SheetGroups.h with
// every sprite on a labelled cell, two mock screens (the adventure map and a battle) painted from the
// bank the way the game draws them, and an index.html that shows them all. Pictures are doubled in size.

#include <cstdint>
#include <string>
#include <vector>

// Writes the sheets of the bank file into an existing folder (a host path ending in '/'); false with
// the reason on stderr when the bank does not load or a file cannot be written.
bool WriteContactSheets(const std::vector<uint8_t>& bankFile, const std::string& folder);
