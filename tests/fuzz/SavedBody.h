// What a refused read must leave: the running game's body as it saves. The body is taken once a read has
// replaced the game and compared with a save of the game after every refusal. Both saves write into
// streams whose buffers are kept from one input to the next (a new stream per save cost more than the
// read it checks), and taking a body swaps the two streams rather than copying.
#pragma once

#include "game/model/world/World.h"
#include "vuvoz/io/MemoryStream.h"

#include <cstdlib>
#include <cstring>
#include <utility>

class SavedBody {
public:
    // The world saved into the scratch stream; false when it does not save.
    bool SaveScratch(const World& world)
    {
        m_scratch.Rewind();
        m_scratch.SetSize(0);
        m_scratch.ClearFailure();
        return world.SaveBody(m_scratch);
    }

    // The world, which must save, becomes what later refusals are judged against.
    void Take(const World& world)
    {
        if (!SaveScratch(world))
            std::abort();
        std::swap(m_running, m_scratch);
    }

    // Whether the world still saves to exactly the body taken last.
    bool Unchanged(const World& world)
    {
        return SaveScratch(world) && m_scratch.Size() == m_running.Size() &&
            std::memcmp(m_scratch.Data(), m_running.Data(), m_running.Size()) == 0;
    }

private:
    MemoryStream m_running;
    MemoryStream m_scratch;
};
