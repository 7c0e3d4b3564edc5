// One entry of the check pop-up of the remote configuration pages (MonitorSpotWnd).
#pragma once

#include <QList>
#include <QString>

namespace DEVICE {

struct _ALARM_OUT_ITEM_
{
    int id = 0;            // alarm output number or channel id, as the page chooses
    bool selected = false;
    QString name;          // shown beside the check box
};

typedef QList<_ALARM_OUT_ITEM_> ALARM_OUT_LIST;

} // namespace DEVICE
