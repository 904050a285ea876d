#pragma once

// How this process runs, read once from its environment:
//   ZV_HEADLESS=1        no window and no audio; a simulated millisecond clock; message boxes print
//                        "caption: text" on standard error and answer their default button.
//   ZV_FRAMES=N          the run ends after N presented frames, as a quit from the system would.
//   ZV_SCREENSHOT=f.png  the picture last presented is written to f.png when the process exits.
//   ZV_INPUT=file        a script of pen and key events at frame numbers (see device/InputScript.h).
//   ZV_SCREEN=WxH        the device's screen: 240x320 (the default), 480x640 (the screen metrics stay
//                        240 x 320 and the display driver offers a 480 x 640 raw frame buffer) or 320x240
//                        (a screen wider than high).
//   ZV_FRAME_TIMES=file  one line a presented frame, for measuring a run's waits from outside: the frame's
//                        number, the wall-clock microseconds and the page faults since the frame before it,
//                        the process's peak resident memory so far in KiB, and the processor time (user and
//                        system, in microseconds) since the frame before it; last, what the frame did as
//                        the program named it (NoteFrameWork), the names joined by '+', "-" for none.
//   ZV_DISK_DELAY_MS=N   a slow disk, for measurements: every step of a save that reaches storage (the
//                        file's flush, the move over the slot, the folder's flush) first waits N ms.

#include <cstdint>

namespace device {

bool IsHeadless();

// The display calls this once for every frame it has put on the screen. It counts the frames, feeds the
// input script, and answers true once the frame limit (ZV_FRAMES) is reached: from then on every message
// queue reads a quit message on every peek, so whichever frame loop runs (the main loop, a menu or a
// modal dialog, however deeply nested) ends, and so does the program.
bool NotePresentedFrame();
uint32_t PresentedFrameCount();
// True once the frame limit has been reached.
bool FrameLimitReached();
// Names a piece of work the frame being built did ("end-turn", "battle", "month"; a string that lives as
// long as the program), for the frame log of ZV_FRAME_TIMES; a name given twice in a frame is logged once.
// Nothing is kept without the log.
void NoteFrameWork(const char* kind);

}  // namespace device
