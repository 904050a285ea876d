#pragma once

// ImageButton: a button whose face is an image drawn by its source (the scroll bar draws its own arrows).

#include "vuvoz/ui/Button.h"

// Draws image n into a screen rect; state bit 0 pressed, bit 2 disabled.
class ImageSource {
public:
    virtual ~ImageSource() = default;
    virtual void DrawImage(int32_t image, const Rect& rect, uint32_t state) = 0;
};

class ImageButton : public Button {
public:
    static constexpr uint32_t StateDisabled = 4;

    ImageButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, uint32_t flags,
                ImageSource* source, int32_t image);

    void Draw() override;

    int32_t Image() const { return m_image; }
    void SetImage(int32_t image) { m_image = image; }

private:
    int32_t m_image = 0;
    ImageSource* m_source = nullptr;
};
