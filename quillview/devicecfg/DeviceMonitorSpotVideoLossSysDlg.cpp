/*
 * Sets up the client's video-loss page by handing the base class the alarm type, the title texts
 * and the positions of its controls.
 */
#include "DeviceMonitorSpotVideoLossSysDlg.h"

namespace {

const DeviceMonitorSpotLocalLinkageDlg::Layout kLayout = {
    "IDCS_DEVC_MP_VIDEO_LOSS_ALARM_S", "IDCS_DEVC_MP_VIDEO_LOSS_ALARM_ILLUSTRATE",
    QPoint(425, 5), 30, 20, QPoint(455, 35), QPoint(455, 85), QPoint(800, 225), QPoint(680, 225)};

} // namespace

DeviceMonitorSpotVideoLossSysDlg::DeviceMonitorSpotVideoLossSysDlg(QWidget* parent)
    : DeviceMonitorSpotLocalLinkageDlg(parent, ULMO_ALARM_VIDEO_LOSS, kLayout)
{
}
