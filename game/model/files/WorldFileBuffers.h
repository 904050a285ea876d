#pragma once

// The buffers of saving and loading a game, kept from one save or load to the next: the unpacked body
// (the largest map's is megabytes) and the packed block. Memory fresh from the system costs more to touch
// than the body costs to write, so a save writes into pages the last save or load touched, and the first
// save of a game into those its load touched. One set a thread; each use empties them first.

#include "vuvoz/io/MemoryStream.h"

struct WorldFileBuffers {
    MemoryStream body;
    MemoryStream packed;
};

WorldFileBuffers& KeptWorldFileBuffers();
// Gives their memory back (a test or benchmark that meets memory as a fresh process does).
void FreeWorldFileBuffers();
