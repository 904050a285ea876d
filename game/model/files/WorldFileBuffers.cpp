#include "game/model/files/WorldFileBuffers.h"

#include "game/model/world/World.h"

WorldFileBuffers& KeptWorldFileBuffers()
{
    // The body grows in the large blocks of a save, so that a large map's is not copied for every block.
    thread_local WorldFileBuffers buffers{MemoryStream(0, World::SaveBlockSize()), MemoryStream()};
    return buffers;
}

void FreeWorldFileBuffers()
{
    WorldFileBuffers& buffers = KeptWorldFileBuffers();
    buffers.body.Reallocate(0, World::SaveBlockSize());
    buffers.packed.Free();
}
