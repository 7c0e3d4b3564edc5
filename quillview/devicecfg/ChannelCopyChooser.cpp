/*
 * Offers the other channels of a device in a pop-up and filters what comes back: Offer gives its
 * entries channel ids counted from 0, and Checked returns the ids still selected.
 */
#include "ChannelCopyChooser.h"

#include "device/MonitorSpotWnd.h"
#include "widgets/UiText.h"

#include <QWidget>

void ChannelCopyChooser::Offer(DEVICE::MonitorSpotWnd* chooser, const QWidget* button, unsigned int count,
                               unsigned int own)
{
    DEVICE::ALARM_OUT_LIST entries;
    for (unsigned int i = 0; i < count; ++i) {
        if (i == own)
            continue;
        DEVICE::_ALARM_OUT_ITEM_ entry;
        entry.id = static_cast<int>(i);
        entry.selected = true;
        // The id counts from 0 and the label from 1: with count 4 and own 1, ids 0, 2 and 3 get
        // labels ending in 1, 3 and 4.
        entry.name = QStringLiteral("%1%2").arg(UiText::Text("IDCS_DEVC_MP")).arg(i + 1);
        entries.append(entry);
    }
    chooser->AddAlarmOut(entries);
    chooser->move(button->mapToGlobal(QPoint(button->width() + 6, 0)));
    chooser->show();
}

std::vector<int> ChannelCopyChooser::Checked(const DEVICE::ALARM_OUT_LIST& entries, unsigned int count,
                                             unsigned int own)
{
    std::vector<int> channels;
    for (const DEVICE::_ALARM_OUT_ITEM_& entry : entries)
        if (entry.selected && entry.id >= 0 && static_cast<unsigned int>(entry.id) < count &&
            static_cast<unsigned int>(entry.id) != own)
            channels.push_back(entry.id);
    return channels;
}
