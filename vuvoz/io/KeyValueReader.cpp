#include "vuvoz/io/KeyValueReader.h"

#include "vuvoz/io/FileStream.h"

#include <cstring>

namespace {

// Splits text into the pieces that a line-by-line read of at most MaxPiece characters gives, reading
// in text mode (CR LF counts as one LF). The carry holds a piece that a chunk boundary cut.
class PieceReader {
public:
    explicit PieceReader(KeyValueListener& listener) : m_listener(listener) { }

    void Feed(const char* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            char ch = data[i];
            if (m_pendingCr) {
                m_pendingCr = false;
                if (ch != '\n')
                    Put('\r');
            }
            if (ch == '\r') {
                m_pendingCr = true;
                continue;
            }
            Put(ch);
        }
    }

    void Finish()
    {
        if (m_pendingCr) {
            m_pendingCr = false;
            Put('\r');
        }
        if (m_length > 0)
            Flush();
    }

private:
    void Put(char ch)
    {
        m_piece[m_length++] = ch;
        if (ch == '\n' || m_length == KeyValueFile::MaxPiece)
            Flush();
    }
    void Flush()
    {
        KeyValueFile::ParseLine(m_piece, m_length, m_listener);
        m_length = 0;
    }

    KeyValueListener& m_listener;
    char m_piece[KeyValueFile::MaxPiece];
    uint32_t m_length = 0;
    bool m_pendingCr = false;
};

}  // namespace

void KeyValueFile::ParseLine(const char* piece, uint32_t length, KeyValueListener& listener)
{
    // A zero byte ends the line's text, as it ends any text read this way.
    NarrowString line(piece, length);
    line.Trim();
    if (line.IsEmpty())
        return;
    if (line.Length() >= 2 && line[0] == '/' && line[1] == '/')
        return;
    int32_t eq = line.Find('=');
    if (eq <= 0)
        return;
    auto at = static_cast<uint32_t>(eq);
    if (at + 1 >= line.Length())
        return;
    NarrowString key = line.Left(at);
    NarrowString value = line.Right(line.Length() - at - 1);
    key.Trim();
    value.Trim();
    if (!key.IsEmpty() && !value.IsEmpty())
        listener.OnKeyValue(key, value);
}

void KeyValueFile::ParseText(const char* text, size_t size, KeyValueListener& listener)
{
    PieceReader reader(listener);
    if (text != nullptr)
        reader.Feed(text, size);
    reader.Finish();
}

bool KeyValueFile::Parse(const String& path, KeyValueListener& listener)
{
    FileStreamRef file(FileStream::Open(path));
    if (!file)
        return false;
    PieceReader reader(listener);
    char chunk[4096];
    for (;;) {
        uint32_t n = file->Read(chunk, sizeof(chunk));
        if (n == 0)
            break;
        reader.Feed(chunk, n);
    }
    reader.Finish();
    return true;
}
