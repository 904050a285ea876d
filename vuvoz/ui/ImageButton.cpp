/*
 * Draws a button's face through an image source that it does not own.
 */
#include "vuvoz/ui/ImageButton.h"

ImageButton::ImageButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id, uint32_t flags,
                         ImageSource* source, int32_t image)
    : Button(owner, listener, rect, id, flags), m_image(image), m_source(source)
{ }

void ImageButton::Draw()
{
    if (m_source == nullptr) {
        return;
    }
    // Other state bits are dropped, so the source sees only pressed, disabled, both or neither.
    uint32_t state = State() & StatePressed;
    if (!IsEnabled()) {
        state |= StateDisabled;
    }
    m_source->DrawImage(m_image, AbsoluteRect(), state);
}
