// The copy of a channel page's settings to other channels of the device: the pop-up offers
// every other channel, checked, beside the page's copy button.
#pragma once

#include "device/AlarmOutItem.h"

#include <vector>

class QWidget;
namespace DEVICE {
class MonitorSpotWnd;
}

class ChannelCopyChooser
{
public:
    // Fills the pop-up with the device's channels but the page's own, all checked, and shows it
    // 6 pixels right of the button, level with its top.
    static void Offer(DEVICE::MonitorSpotWnd* chooser, const QWidget* button, unsigned int count,
                      unsigned int own);
    // The checked entries that are channels of the device other than the page's own.
    static std::vector<int> Checked(const DEVICE::ALARM_OUT_LIST& entries, unsigned int count,
                                    unsigned int own);
};
