/*
 * Formats each text once and hands it as UTF-8 to the current listener, the sink or both; with
 * neither it returns before formatting.
 */
#include "game/ai/AiLog.h"

#include "vuvoz/base/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::function<void(const std::string&)>& Listener()
{
    static std::function<void(const std::string&)> listener;
    return listener;
}

// The sink ZV_AI_LOG names, opened on first use; null when the log is off.
FILE* Sink()
{
    // The variable is read once, so later changes have no effect; a file that cannot be opened
    // leaves the sink null.
    static FILE* sink = []() -> FILE* {
        const char* where = std::getenv("ZV_AI_LOG");
        if (!where || !*where)
            return nullptr;
        if (std::strcmp(where, "stderr") == 0)
            return stderr;
        return std::fopen(where, "a");
    }();
    return sink;
}

}  // namespace

bool AiLogEnabled()
{
    return Listener() || Sink();
}

void AiLog(const char16_t* format, ...)
{
    FILE* sink = Sink();
    if (!Listener() && !sink)
        return;
    va_list args;
    va_start(args, format);
    String text;
    text.VFormat(format, args);
    va_end(args);
    const std::string line = text.ToUtf8();
    if (Listener())
        Listener()(line);
    if (sink) {
        std::fwrite(line.data(), 1, line.size(), sink);
        // Flushed after each text, so that what was logged before a crash is not lost in the
        // buffer.
        std::fflush(sink);
    }
}

ScopedAiLogListener::ScopedAiLogListener(std::function<void(const std::string&)> listener)
    : m_saved(std::move(Listener()))
{
    Listener() = std::move(listener);
}

ScopedAiLogListener::~ScopedAiLogListener()
{
    // Scopes must end in reverse order of creation, or this would replace a listener still in use.
    Listener() = std::move(m_saved);
}
