/*
 * Sets up the shared local linkage page for motion alarms by passing it the alarm type, two title
 * text ids and fixed positions.
 */
#include "DeviceMonitorSpotMotionAlarmSysDlg.h"

namespace {

const DeviceMonitorSpotLocalLinkageDlg::Layout kLayout = {
    "IDCS_DEVC_SET_MP_TRIGGER_SCHEDULE_S", "IDCS_DEVC_SET_MP_TRIGGER_SCHEDULE_ILLUSTRATE",
    QPoint(405, 0), 30, 15, QPoint(435, 40), QPoint(435, 90), QPoint(780, 230), QPoint(660, 230)};

} // namespace

DeviceMonitorSpotMotionAlarmSysDlg::DeviceMonitorSpotMotionAlarmSysDlg(QWidget* parent)
    : DeviceMonitorSpotLocalLinkageDlg(parent, ULMO_ALARM_MOTION, kLayout)
{
}
