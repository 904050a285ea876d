/*
 * Turns device key codes and screen pen points into events, keeps them in a ring until the frame
 * loop takes them, and remembers which presses the reader has been told about. The handlers change
 * m_held and m_penDown only after Queue has accepted the event, so this state follows the ring and
 * not the hardware. SetOrientation derives the flip limit, the transform and the key table from
 * the stored screen size, flags and default keys, which is why Open stores those first.
 */
#include "vuvoz/platform/Input.h"

#include "vuvoz/platform/Gapi.h"

namespace {

// Codes the key table gives fixed meanings, whatever the device's layout.
constexpr int32_t CodeAction = 0x86;
constexpr int32_t CodeReturn = 0x0D;
constexpr int32_t CodeApp1First = 0xC1;  // the first application key not taken by A, B or C
constexpr int32_t CodeApp1Fallback = 0x7E;
constexpr int32_t CodeApp2 = 0xC5;
constexpr int32_t CodeApp3 = 0xC6;
constexpr int32_t CodeF10 = 0x79;
constexpr int32_t CodeF3 = 0x72;
constexpr int32_t CodeF4 = 0x73;
constexpr int32_t CodeEscape = 0x1B;
// Lies outside the signed 16-bit range the codes are compared in: logical key 15 is never produced.
constexpr int32_t CodeUnreachable = 0x99FF;
constexpr int32_t CodeF1 = 0x70;
constexpr int32_t CodeF2 = 0x71;

int16_t ClampTo16(int32_t v)
{
    return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

// The device's codes in the table and the code being looked up both pass through here, so that
// 0xFFC1 and -63 count as the same key. Codes up to 0x7FFF stay as they are.
int32_t SignExtend16(int32_t code)
{
    return static_cast<int16_t>(static_cast<uint16_t>(code));
}

}  // namespace

Input::Input()
{
    RebuildKeyTable();
}

Input::~Input()
{
    Close();
}

bool Input::Open(int32_t screenWidth, int32_t screenHeight, uint32_t flags)
{
    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
    m_flags = flags;
    // Read into a local, so that a failed open leaves the earlier layout, transform and key table
    // in place, although the size and flags are already the new ones.
    DeviceKeyCodes keys;
    if (!OpenDeviceKeys(keys))
        return false;
    m_defaultKeys = keys;
    SetOrientation((flags & FlagLandscape) != 0, (flags & FlagRotation) != 0);
    m_opened = true;
    return true;
}

void Input::Close()
{
    // closeInput is called only to match an open that succeeded; the rest of the reset runs either
    // way.
    if (m_opened)
        CloseDeviceKeys();
    m_readPos = 0;
    m_writePos = 0;
    m_count = 0;
    m_penDown = false;
    m_strokeDropped = false;
    // The releases of keys still down will never come: a key held now would swallow its next press
    // after the input is opened again.
    ClearKeys();
    m_opened = false;
}

void Input::ClearKeys()
{
    for (bool& held : m_held)
        held = false;
}

// Uses the last queued pen position, since there is no real release point. Whatever does not fit
// into a full ring stays marked as pressed, so a later call or the real release can still deliver
// it.
void Input::ReleaseAll()
{
    if (m_penDown && Queue(InputEvent::Pen(InputPenUp, m_penX, m_penY)))
        m_penDown = false;
    m_strokeDropped = false;
    for (int32_t key = 0; key < LogicalKeyCount; ++key) {
        if (m_held[key] && Queue(InputEvent::Key(InputKeyUp, key)))
            m_held[key] = false;
    }
}

void Input::SetOrientation(bool landscape, bool rotation)
{
    m_flags = landscape ? (m_flags | FlagLandscape) : (m_flags & ~FlagLandscape);
    m_flags = rotation ? (m_flags | FlagRotation) : (m_flags & ~FlagRotation);
    // The limit is the last index along one screen side. On a 240 x 320 screen, landscape without
    // the rotation flag gives 319 and with it 239; outside landscape it is 0.
    if (!landscape)
        m_flipLimit = 0;
    else if ((m_flags & FlagWide) != 0 || rotation)
        m_flipLimit = static_cast<int16_t>(m_screenWidth - 1);
    else
        m_flipLimit = static_cast<int16_t>(m_screenHeight - 1);
    m_transform = ScreenTransform::For(m_screenWidth, m_screenHeight, m_flags);
    RebuildKeyTable();
}

void Input::SetDefaultKeys(const DeviceKeyCodes& keys)
{
    m_defaultKeys = keys;
    RebuildKeyTable();
}

void Input::RebuildKeyTable()
{
    // The four direction entries mean up, right, down and left; the device's keys are turned by a
    // quarter step per quarter turn of the picture.
    const bool landscape = (m_flags & FlagLandscape) != 0;
    const uint32_t q = !landscape ? 0 : ((m_flags & FlagRotation) != 0 ? 3 : 1);
    static constexpr int32_t directionLogical[4] = {KeyArrowUp, KeyArrowRight, KeyArrowDown, KeyArrowLeft};
    const int32_t deviceDirections[4] = {m_defaultKeys.up, m_defaultKeys.right, m_defaultKeys.down, m_defaultKeys.left};
    for (uint32_t i = 0; i < 4; ++i) {
        // Key i lands in slot (q + i) % 4 and takes that slot's meaning. With q = 1 the device's
        // up key becomes right, right becomes down, down becomes left and left becomes up; with q
        // = 3 up becomes left.
        KeyEntry& entry = m_keyTable[(q + i) % 4];
        entry.virtualKey = SignExtend16(deviceDirections[i]);
        entry.logicalKey = directionLogical[(q + i) % 4];
    }

    const int32_t a = SignExtend16(m_defaultKeys.a);
    const int32_t b = SignExtend16(m_defaultKeys.b);
    const int32_t c = SignExtend16(m_defaultKeys.c);
    int32_t app1 = CodeApp1Fallback;
    // Four candidates, 0xC1 to 0xC4, stand against three device keys, so one is always free. With
    // A on 0xC1, B on 0xC2 and C on 0xC5 the result is 0xC3.
    for (int32_t code = CodeApp1First; code < CodeApp1First + 4; ++code) {
        if (code != a && code != b && code != c) {
            app1 = code;
            break;
        }
    }

    // Order matters because MapKey takes the first match: a direction key wins over any entry
    // here, and A, B or C wins over a fixed code further down. Two codes give KeyAction, so they
    // share one held state and releasing either one ends the press.
    const KeyEntry rest[] = {
        {CodeAction, KeyAction},
        {a, KeyA},
        {b, KeyB},
        {c, KeyC},
        {CodeReturn, KeyAction},
        {app1, KeyApp1},
        {CodeApp2, KeyApp2},
        {CodeApp3, KeyApp3},
        {CodeF10, KeyF10},
        {CodeF3, KeyF3},
        {CodeF4, KeyF4},
        {CodeEscape, KeyEscape},
        {CodeUnreachable, KeyUnreachable},
        {CodeF1, KeyF1},
        {CodeF2, KeyF2},
    };
    static_assert(4 + sizeof(rest) / sizeof(rest[0]) == KeyTableSize);
    for (uint32_t i = 0; i < sizeof(rest) / sizeof(rest[0]); ++i)
        m_keyTable[4 + i] = rest[i];
    m_keyCount = KeyTableSize;
}

int32_t Input::MapKey(int32_t virtualKey) const
{
    const int32_t code = SignExtend16(virtualKey);
    for (uint32_t i = 0; i < m_keyCount; ++i) {
        if (m_keyTable[i].virtualKey == code)
            return m_keyTable[i].logicalKey;
    }
    return -1;
}

bool Input::IsHeld(int32_t logicalKey) const
{
    return logicalKey >= 0 && logicalKey < LogicalKeyCount && m_held[logicalKey];
}

// A key already held is a repeat and is dropped. When the ring is full the key stays unheld, so
// the next repeat message tries the press again.
void Input::OnKeyDown(int32_t virtualKey)
{
    const int32_t key = MapKey(virtualKey);
    if (key < 0 || key >= LogicalKeyCount || m_held[key])
        return;
    if (Queue(InputEvent::Key(InputKeyDown, key)))
        m_held[key] = true;
}

// A release without a recorded press is ignored, which keeps presses and releases paired for the
// reader. If the ring is full the key stays held until a later release gets through.
void Input::OnKeyUp(int32_t virtualKey)
{
    const int32_t key = MapKey(virtualKey);
    if (key < 0 || key >= LogicalKeyCount || !m_held[key])
        return;
    if (Queue(InputEvent::Key(InputKeyUp, key)))
        m_held[key] = false;
}

void Input::OnPenMove(int32_t x, int32_t y)
{
    if (m_strokeDropped)
        return;
    int16_t lx = 0;
    int16_t ly = 0;
    TransformPen(x, y, lx, ly);
    // The remembered position moves only with a queued event, so a release made up later lands
    // where the reader last saw the pen.
    if (Queue(InputEvent::Pen(InputPenMove, lx, ly))) {
        m_penX = lx;
        m_penY = ly;
    }
}

void Input::OnPenDown(int32_t x, int32_t y)
{
    // A stroke whose release never reached the views is ended first, so that the view holding the
    // capture lets it go before the new stroke starts.
    if (m_penDown && Queue(InputEvent::Pen(InputPenUp, m_penX, m_penY)))
        m_penDown = false;
    int16_t lx = 0;
    int16_t ly = 0;
    TransformPen(x, y, lx, ly);
    // Both steps can fail separately. With 63 unread events the overdue release takes the last
    // slot, the new pen down finds the ring full, and the whole new stroke is ignored until its
    // pen up.
    if (!m_penDown && Queue(InputEvent::Pen(InputPenDown, lx, ly))) {
        m_penDown = true;
        m_strokeDropped = false;
        m_penX = lx;
        m_penY = ly;
    } else {
        m_strokeDropped = true;
    }
}

void Input::OnPenUp(int32_t x, int32_t y)
{
    // The pen up of a dropped stroke only ends the dropping; queueing it would give the reader a
    // release without a press.
    if (!m_penDown) {
        m_strokeDropped = false;
        return;
    }
    int16_t lx = 0;
    int16_t ly = 0;
    TransformPen(x, y, lx, ly);
    if (Queue(InputEvent::Pen(InputPenUp, lx, ly)))
        m_penDown = false;
}

void Input::TransformPen(int32_t x, int32_t y, int16_t& outX, int16_t& outY) const
{
    // The same transform the display presents by, taken backwards; the ring holds 16-bit points.
    const Point logical = m_transform.ToLogical(Point{x, y});
    // ToLogical does not limit its result, and a plain cast would wrap 40000 to -25536; clamping
    // gives 32767, still on the correct side.
    outX = ClampTo16(logical.x);
    outY = ClampTo16(logical.y);
}

bool Input::Queue(const InputEvent& event)
{
    // Merging comes before the full check, so a drag keeps its latest position even in a full
    // ring. The count test is needed because a taken event stays in its slot and could be mistaken
    // for an unread move. With m_writePos at 0 the newest slot is 63.
    if (event.type == InputPenMove && m_count > 0) {
        InputEvent& newest = m_ring[(m_writePos + RingSize - 1) % RingSize];
        if (newest.type == InputPenMove) {
            newest = event;
            return true;
        }
    }
    if (m_count >= RingSize)
        return false;
    m_ring[m_writePos] = event;
    m_writePos = (m_writePos + 1) % RingSize;
    ++m_count;
    return true;
}

bool Input::Take(InputEvent& event)
{
    // An empty ring leaves the caller's event untouched.
    if (m_count == 0)
        return false;
    event = m_ring[m_readPos];
    m_readPos = (m_readPos + 1) % RingSize;
    --m_count;
    return true;
}

bool Input::OpenDeviceKeys(DeviceKeyCodes& keys)
{
    // Load comes first so that openInput is the library's own function; if loading fails, the
    // input is not opened.
    if (!Gapi.Load() || Gapi.openInput() == 0)
        return false;
    // The layout as the device is built; the table turns the direction keys itself.
    const device::GXKeyList list = Gapi.defaultKeys(device::GapiPortraitKeys);
    keys.up = static_cast<uint16_t>(list.up);
    keys.down = static_cast<uint16_t>(list.down);
    keys.left = static_cast<uint16_t>(list.left);
    keys.right = static_cast<uint16_t>(list.right);
    keys.a = static_cast<uint16_t>(list.a);
    keys.b = static_cast<uint16_t>(list.b);
    keys.c = static_cast<uint16_t>(list.c);
    keys.start = static_cast<uint16_t>(list.start);
    return true;
}

void Input::CloseDeviceKeys()
{
    // Only the input is closed; the library stays loaded, as the display uses the same table.
    Gapi.closeInput();
}
