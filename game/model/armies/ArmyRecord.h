#pragma once

// An army as every record stores it (a hero's, a garrison, the guards of a site, an item or an event):
// seven creature stacks one after the other, slot 0 first, each as the stream records lay it out
// (game/model/files/GameStreamRecords.h).

#include "game/model/armies/Army.h"

class MemoryStream;

void WriteArmy(MemoryStream& stream, const Army& army);

// Reads the seven stacks. A creature outside the creature table or a count past the i32 range is no army
// the game writes: the stream's failure flag is set and the army left as it was. An empty slot reads as
// {-1, 0} whatever count it stored.
bool ReadArmy(MemoryStream& stream, Army& army);
