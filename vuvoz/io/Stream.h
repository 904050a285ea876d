#pragma once

// Stream: the reference-counted base of the library's file streams. A new stream has count 0; whoever
// receives one adds a reference at once and releases it when done, and the last release deletes it.
// StreamRef holds one such reference.

#include <cstdint>

class Stream {
public:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream() = default;

    void AddRef() { ++m_references; }
    // count - 1; at 0 the stream deletes itself (and so closes what it holds).
    void Release()
    {
        if (--m_references <= 0) {
            delete this;
        }
    }
    int32_t References() const { return m_references; }

private:
    int32_t m_references = 0;
};

// One counted reference to a stream, or none.
template <class T>
class StreamRefOf {
public:
    StreamRefOf() = default;
    explicit StreamRefOf(T* stream) { Assign(stream); }
    StreamRefOf(const StreamRefOf& other) { Assign(other.m_stream); }
    StreamRefOf& operator=(const StreamRefOf& other)
    {
        Assign(other.m_stream);
        return *this;
    }
    ~StreamRefOf() { Assign(nullptr); }

    // Adds a reference to the new stream before releasing the old one, so assigning a reference its own
    // stream is safe.
    void Assign(T* stream)
    {
        if (stream != nullptr) {
            stream->AddRef();
        }
        T* old = m_stream;
        m_stream = stream;
        if (old != nullptr) {
            old->Release();
        }
    }
    void Reset() { Assign(nullptr); }

    T* Get() const { return m_stream; }
    T* operator->() const { return m_stream; }
    T& operator*() const { return *m_stream; }
    explicit operator bool() const { return m_stream != nullptr; }

private:
    T* m_stream = nullptr;
};

using StreamRef = StreamRefOf<Stream>;
