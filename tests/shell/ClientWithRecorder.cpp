/*
 * Starts the simulated recorder before the client, because the device is added with the port the
 * simulator reports, and takes the channel id from that device's node. A failed step ends the
 * set-up there, leaving the later members null or zero.
 */
#include "ClientWithRecorder.h"

#include "WidgetTestSupport.h"

#include "app/MainWindow.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"

void ClientWithRecorder::SetUp()
{
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    devsim::CSimDeviceConfig config;
    config.channels = 2;
    sim.reset(new devsim::CSimDevice(config));
    ASSERT_TRUE(sim->Start());
    client.reset(new StartedClient);
    window = client->window();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); })) << "the main window has the keyboard";
    device = AddSimulatedRecorder(static_cast<unsigned short>(sim->GetPort()), config.channels);
    ASSERT_NE(0u, device) << "not stored, or no login";
    CDevCHIterator channels(device);
    ASSERT_TRUE(channels.HasNext());
    channel = channels.GetNext()->GetNodeID();
}
