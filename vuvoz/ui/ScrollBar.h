#pragma once

// ScrollBar: a track with a thumb between two arrow buttons (19 px each). The arrows step the position
// by one, a tap on the track before or after the thumb pages, and dragging the thumb sets the position;
// each change is reported to the listener with the new position (NotifyScrollLineBack .. NotifyScrollThumb).
// SetRange and SetPos change the bar silently. The game's scroll bars draw the parts.

#include <memory>

#include "vuvoz/ui/Control.h"
#include "vuvoz/ui/ImageButton.h"

class ScrollBar : public Control, public ImageSource {
public:
    static constexpr uint32_t Horizontal = 1;
    static constexpr int32_t ArrowSize = 19;
    // Parts handed to DrawPart.
    enum Part : int32_t {
        PartTrack = 0,
        PartThumb = 1,
        PartUp = 2,
        PartDown = 3,
        PartLeft = 4,
        PartRight = 5
    };
    // HitTest results.
    enum Hit : int32_t {
        HitBeforeThumb = 0,
        HitAfterThumb = 1,
        HitThumb = 2
    };
    static constexpr uint32_t ThumbDragging = 1;
    static constexpr uint32_t ThumbDisabled = 4;

    ScrollBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, uint32_t orientation);

    void SetRange(int32_t total, int32_t page);
    // Clamped into [0, max(total - page, 0)]; false when nothing moved (always for total 0).
    bool SetPos(int32_t position);
    bool PageUp();
    bool PageDown();
    void Layout();
    int32_t HitTest(Point localPoint) const;

    int32_t Position() const { return m_position; }
    int32_t Total() const { return m_total; }
    int32_t Page() const { return m_page; }
    int32_t TrackLength() const { return m_trackLength; }
    int32_t ThumbOffset() const { return m_thumbOffset; }
    int32_t ThumbLength() const { return m_thumbLength; }
    int32_t SpaceAfter() const { return m_spaceAfter; }
    bool IsHorizontal() const { return (m_orientation & Horizontal) != 0; }
    bool IsDragging() const { return m_dragging != 0; }
    ImageButton* BackArrow() const { return m_backArrow; }
    ImageButton* ForwardArrow() const { return m_forwardArrow; }

    void OnPenDown(Point point) override;
    void OnPenMove(Point point) override;
    void OnPenUp(Point point) override;
    void Draw() override;

    // The arrow buttons' listener: any code steps (so a quick second tap steps again).
    void OnArrow(View* sender, int32_t code, int32_t value);

    // Draws one part; state bit 0 while the thumb is dragged, bit 2 when the bar is disabled.
    virtual void DrawPart(int32_t part, const Rect& rect, uint32_t state);
    void DrawImage(int32_t image, const Rect& rect, uint32_t state) override;

private:
    class ArrowListener : public CommandListener {
    public:
        explicit ArrowListener(ScrollBar& bar) : m_bar(bar) { }
        void OnCommand(View* sender, int32_t code, int32_t value) override { m_bar.OnArrow(sender, code, value); }

    private:
        ScrollBar& m_bar;
    };

    Point Local(Point point) const;

    ArrowListener m_arrowListener{*this};
    uint32_t m_orientation = 0;
    uint8_t m_dragging = 0;
    Point m_dragStart;
    int32_t m_dragStartPosition = 0;
    int32_t m_trackLength = 0;
    int32_t m_thumbOffset = 0;
    int32_t m_thumbLength = 0;
    int32_t m_spaceAfter = 0;
    int32_t m_total = 0;
    int32_t m_page = 0;
    int32_t m_position = 0;
    ImageButton* m_backArrow = nullptr;  // children
    ImageButton* m_forwardArrow = nullptr;
};
