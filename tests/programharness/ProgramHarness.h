#pragma once

// ProgramHarness: the harness (tests/harness/Harness.h) on the program's global application, which the
// game's views, dialogs and battles run in; for the game's suites.

#include "tests/harness/Harness.h"

class ProgramHarness : public Harness {
public:
    explicit ProgramHarness(AppClient* client = nullptr, const HarnessSetup& setup = {});
};
