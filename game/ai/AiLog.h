#pragma once

// The computer players' decision log: every planning decision writes its reasoning as texts, one call
// per text. The log is off by default; ZV_AI_LOG=stderr sends it to standard error and any other value
// names a file it is appended to. Tests and the soak tool listen to it in-process.
//
// Texts are formatted only when somebody reads them, so a game played without a log pays nothing.

#include <cstdint>
#include <functional>
#include <string>

// Whether any sink or listener takes the texts.
bool AiLogEnabled();
// Formats (printf-style over char16_t, as String::Format) and writes one text.
void AiLog(const char16_t* format, ...);

// Receives every text while it lives; listeners nest, the innermost receives.
class ScopedAiLogListener {
public:
    explicit ScopedAiLogListener(std::function<void(const std::string&)> listener);
    ~ScopedAiLogListener();
    ScopedAiLogListener(const ScopedAiLogListener&) = delete;
    ScopedAiLogListener& operator=(const ScopedAiLogListener&) = delete;

private:
    std::function<void(const std::string&)> m_saved;
};

// Collects the texts written while it lives into one string.
class AiLogCapture {
public:
    AiLogCapture() : m_listener([this](const std::string& text) { m_text += text; }) { }
    const std::string& Text() const { return m_text; }
    bool Contains(const std::string& part) const { return m_text.find(part) != std::string::npos; }
    void Clear() { m_text.clear(); }

private:
    std::string m_text;
    ScopedAiLogListener m_listener;
};
