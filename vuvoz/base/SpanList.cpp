/*
 * Builds discs and squares as one run of columns per row, in an array indexed by radius + dy. Both
 * makers check the radius and size the array first, then overwrite every row by index, so what the
 * list held before does not matter. A radius out of range leaves the list empty.
 */
#include "vuvoz/base/SpanList.h"

#include <new>

SpanList SpanList::MakeShape(int shape, int radius)
{
    SpanList list;
    if (shape == ShapeDisc)
        list.MakeDisc(radius);
    else if (shape == ShapeSquare)
        list.MakeSquare(radius);
    return list;
}

bool SpanList::Resize(int n)
{
    if (n < 0)
        return false;
    m_spans.resize(static_cast<size_t>(n));
    return Count() == n;
}

void SpanList::MakeDisc(int radius)
{
    if (radius < 0 || radius > MaxRadius || !Resize(2 * radius + 1)) {
        m_spans.clear();
        return;
    }
    const int r = radius;
    auto put = [this, r](int dy, int first, int last) {
        m_spans[static_cast<size_t>(r + dy)] =
            Span{static_cast<int16_t>(dy), static_cast<int16_t>(first), static_cast<int16_t>(last)};
    };
    int x = 0;
    int y = r;
    int d = 1 - r;
    int dE = 3;
    int dSE = 5 - 2 * r;
    while (x <= y) {
        put(-x, -y, y);
        if (x != 0)
            put(x, -y, y);
        if (d < 0) {
            d += dE;
            dE += 2;
            dSE += 2;
        } else {
            // Rows -y and y are written only when y is about to drop, since x is then their widest
            // reach. Radius 2 gives -1..1, then -2..2 three times, then -1..1.
            if (x != y) {
                put(-y, -x, x);
                if (y != 0)
                    put(y, -x, x);
            }
            d += dSE;
            dE += 2;
            dSE += 4;
            y -= 1;
        }
        x += 1;
    }
}

void SpanList::MakeSquare(int radius)
{
    if (radius < 0 || radius > MaxRadius || !Resize(2 * radius + 1)) {
        m_spans.clear();
        return;
    }
    for (int dy = -radius; dy <= radius; ++dy)
        m_spans[static_cast<size_t>(radius + dy)] =
            Span{static_cast<int16_t>(dy), static_cast<int16_t>(-radius), static_cast<int16_t>(radius)};
}
