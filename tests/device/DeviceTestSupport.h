#pragma once

// A fresh headless device for every test of the device layer.

#include <gtest/gtest.h>

#include "device/Headless.h"

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { device::headless::Reset(); }
    void TearDown() override { device::headless::Reset(); }
};
