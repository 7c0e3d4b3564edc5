// The client as the program builds it, on the test's X display, with a simulated recorder of two
// channels on loopback added and logged in, and its main window holding the keyboard: for the
// tests that type into the device and channel pages through the X server.
#pragma once

#include "ShellTestSupport.h"
#include "XDriver.h"

#include "CSimDevice.h"

#include <gtest/gtest.h>

#include <memory>

class MainWindow;

class ClientWithRecorder : public ::testing::Test
{
protected:
    void SetUp() override;

    XDriver x;
    std::unique_ptr<devsim::CSimDevice> sim;
    std::unique_ptr<StartedClient> client;
    MainWindow* window = nullptr;
    unsigned int device = 0;
    unsigned int channel = 0;  // the recorder's first
};
