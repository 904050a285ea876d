#pragma once

// Input: turns the window's key and pen messages into InputEvents in a 64-entry ring that the frame
// loop drains every frame. Device key codes become the game's logical keys 0-17 through a small table
// (its direction entries rotated to match the landscape picture), key repeats are suppressed, and pen
// points are turned from the physical screen into logical screen coordinates.
//
// The ring never wraps over unread events: consecutive pen moves merge into one (only the latest
// position of a drag matters), and when the ring is full the newest event is dropped. A dropped event
// leaves the held keys and the pen as the views know them, so a key that never reached them as pressed
// is not held, and a release that could not be queued is delivered later (the next press of the pen
// first releases the old stroke; a suspend releases everything).

#include <cstdint>

#include "vuvoz/platform/InputEvent.h"
#include "vuvoz/platform/ScreenTransform.h"

// What the window procedure calls, in its slot order.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void OnKeyDown(int32_t virtualKey) = 0;
    virtual void OnKeyUp(int32_t virtualKey) = 0;
    virtual void OnPenMove(int32_t x, int32_t y) = 0;
    virtual void OnPenDown(int32_t x, int32_t y) = 0;
    virtual void OnPenUp(int32_t x, int32_t y) = 0;
};

// The device's own key layout: the virtual-key codes of its up, down, left, right, A, B, C and start keys.
struct DeviceKeyCodes {
    uint16_t up = 0;
    uint16_t down = 0;
    uint16_t left = 0;
    uint16_t right = 0;
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
    uint16_t start = 0;
};

class Input : public InputSink {
public:
    static constexpr uint32_t RingSize = 64;
    static constexpr uint32_t KeyTableSize = 19;

    // Flags shared with the application and the display (see vuvoz/platform/ScreenTransform.h).
    static constexpr uint32_t FlagLandscape = ScreenTransform::FlagLandscape;
    static constexpr uint32_t FlagWide = ScreenTransform::FlagWide;  // the screen is wider than high
    static constexpr uint32_t FlagRotation = ScreenTransform::FlagRotation;  // the other landscape rotation

    struct KeyEntry {
        int32_t virtualKey;
        int32_t logicalKey;
    };

    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Takes the device's key layout and screen size; false when the device's key library cannot be opened.
    bool Open(int32_t screenWidth, int32_t screenHeight, uint32_t flags);
    // Closes the key library; pending events are dropped and no key is held any more. Harmless when closed.
    void Close();
    bool IsOpen() const { return m_opened; }

    // Forgets every held key (on resume: the releases were lost while the focus was away).
    void ClearKeys();
    // Queues the release of everything the views believe is pressed: the pen, then every held key. Called
    // when the focus goes, so that no view keeps the pen captured and no key stays down.
    void ReleaseAll();

    void SetOrientation(bool landscape, bool rotation);
    // The logical key of a device code (compared as a signed 16-bit value), or -1.
    int32_t MapKey(int32_t virtualKey) const;

    // The device's key layout as the table is built from it; SetOrientation rebuilds the table.
    const DeviceKeyCodes& DefaultKeys() const { return m_defaultKeys; }
    void SetDefaultKeys(const DeviceKeyCodes& keys);

    // InputSink: called by the window procedure with physical screen coordinates.
    void OnKeyDown(int32_t virtualKey) override;
    void OnKeyUp(int32_t virtualKey) override;
    void OnPenMove(int32_t x, int32_t y) override;
    void OnPenDown(int32_t x, int32_t y) override;
    void OnPenUp(int32_t x, int32_t y) override;

    // The ring, read by the frame loop. Take moves the read position on before the caller dispatches the
    // event, because a dispatch may run a modal loop that drains the ring itself.
    bool IsEmpty() const { return m_count == 0; }
    uint32_t Count() const { return m_count; }
    bool Take(InputEvent& event);

    bool IsHeld(int32_t logicalKey) const;
    bool IsPenDown() const { return m_penDown; }
    uint32_t Flags() const { return m_flags; }
    int16_t FlipLimit() const { return m_flipLimit; }
    // How the picture lies on the screen: the display copies by it, the pen comes back through its inverse.
    const ScreenTransform& Transform() const { return m_transform; }
    const KeyEntry* KeyTable() const { return m_keyTable; }
    uint32_t KeyTableCount() const { return m_keyCount; }

private:
    bool Queue(const InputEvent& event);
    // The device's key library: opened with the input, it gives the device's key layout.
    static bool OpenDeviceKeys(DeviceKeyCodes& keys);
    static void CloseDeviceKeys();
    void RebuildKeyTable();
    void TransformPen(int32_t x, int32_t y, int16_t& outX, int16_t& outY) const;

    DeviceKeyCodes m_defaultKeys;
    bool m_held[LogicalKeyCount] = {};
    uint32_t m_flags = 0;
    int16_t m_flipLimit = 0;
    ScreenTransform m_transform;
    int32_t m_screenWidth = 0;
    int32_t m_screenHeight = 0;
    uint32_t m_readPos = 0;
    uint32_t m_writePos = 0;
    uint32_t m_count = 0;
    InputEvent m_ring[RingSize];
    bool m_opened = false;
    // The pen as the views know it: down after a queued pen down until its pen up is queued; a stroke
    // whose pen down was dropped is ignored up to its pen up.
    bool m_penDown = false;
    bool m_strokeDropped = false;
    int16_t m_penX = 0;
    int16_t m_penY = 0;
    KeyEntry m_keyTable[KeyTableSize] = {};
    uint32_t m_keyCount = 0;
};
