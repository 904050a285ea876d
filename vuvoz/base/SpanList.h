#pragma once

// SpanList: a filled shape on a grid as one horizontal run of cells per row, relative to a centre cell.
// A shape of radius r has exactly 2r + 1 spans, row -r first; the span of row dy is entry r + dy. The fog
// of war reveals and hides its discs through it.

#include "vuvoz/base/Vector.h"

#include <cstdint>

struct Span {
    int16_t row = 0;  // dy from the centre
    int16_t first = 0;  // first column offset
    int16_t last = 0;  // last column offset, inclusive
    bool operator==(const Span&) const = default;
};

class SpanList {
public:
    static constexpr int ShapeDisc = 0;
    static constexpr int ShapeSquare = 1;
    // Offsets are 16-bit: a radius beyond this would not fit them.
    static constexpr int MaxRadius = 16383;

    // Disc for shape 0, square for shape 1; any other shape (or a radius outside 0..MaxRadius) is empty.
    static SpanList MakeShape(int shape, int radius);

    // The midpoint circle: every row from -r to r is written.
    void MakeDisc(int radius);
    // 2r + 1 spans {dy, -r, r}.
    void MakeSquare(int radius);
    // Grows (appending {0, 0, 0}) or shrinks to n spans; true when it then holds n.
    bool Resize(int n);

    int Count() const { return static_cast<int>(m_spans.size()); }
    const Span& At(int i) const { return m_spans[static_cast<size_t>(i)]; }
    bool IsEmpty() const { return m_spans.empty(); }

private:
    Vector<Span> m_spans;
};
