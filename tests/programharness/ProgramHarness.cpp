/*
 * Binds the base harness to the global TheApplication, passing client and setup through.
 */
#include "tests/programharness/ProgramHarness.h"

#include "game/model/program/Globals.h"
#include "vuvoz/ui/Application.h"

ProgramHarness::ProgramHarness(AppClient* client, const HarnessSetup& setup) : Harness(TheApplication, client, setup)
{ }
