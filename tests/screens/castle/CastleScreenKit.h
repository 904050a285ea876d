#pragma once
// Readings of the picture the castle screen's suites share: colours counted in a rectangle, a sprite found
// standing whole in it, a PNG named after the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/programharness/ProgramHarness.h"
#include "vuvoz/base/Rect.h"

// How many pixels of the rectangle have the colour.
int CountColourIn(Harness& h, const Rect& rect, uint16_t colour);
// How often the sprite stands whole in the rectangle of the picture (every opaque pixel of it equal).
int CountSpriteIn(Harness& h, const Rect& rect, uint32_t sprite);
// The picture as a PNG named after the running test and the suffix, in the harness's dump folder.
void SnapshotTest(Harness& h, const std::string& suffix = "");
// The middle of a view on the screen.
Point CentreOf(const class View& view);
