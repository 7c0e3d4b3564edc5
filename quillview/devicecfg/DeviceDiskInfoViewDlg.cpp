/*
 * Shows the disks of one device as a read-only table. SetExeParam and the refresh button in
 * slot_Enter both empty the table and request the disks again; GetConfigInfo turns the parsed
 * reply into rows. Device keywords become display texts through the tables below, and sizes go
 * through Gigabytes.
 */
#include "DeviceDiskInfoViewDlg.h"

#include "CDeviceRequest.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"

#include <QTreeWidgetItem>

#include <cmath>

using UiText::Text;

namespace {

struct TextOf {
    const char* device;
    const char* stringId;
};

const TextOf kStatus[] = {{"normal", "IDCS_DEVC_DISK_NORMAL"}, {"unformat", "IDCS_DEVC_UNFORMAT"},
                          {"nocd", "IDCS_DEVC_NO_CD"},         {"using", "IDCS_DEVC_USER"},
                          {"nousing", "IDCS_DEVC_UNUSED"}};
const TextOf kProperty[] = {{"readwrite", "IDCS_DEVC_READ_WRITE"},
                            {"readonly", "IDCS_DEVC_READ_ONLY"},
                            {"redundancy", "IDCS_DEVC_REDUNDANCY"}};
const TextOf kSource[] = {{"this", "IDCS_DEVC_THIS_DEVICE"}, {"other", "IDCS_DEVC_OTHER_DEVICE_TYPE"}};

// The text of a device value; empty for a value the table does not hold (exact match).
template <size_t N> QString Shown(const TextOf (&table)[N], const QString& value)
{
    for (const TextOf& entry : table)
        if (value == QLatin1String(entry.device))
            return Text(entry.stringId);
    // A keyword new to these tables, or one in other letter case, leaves its cell blank.
    return QString();
}

} // namespace

DeviceDiskInfoViewDlg::DeviceDiskInfoViewDlg(QWidget* parent) : DeviceBaseDlg(parent)
{
    m_pDisks = new VistaTreeWidget(m_pBodyWidget);
    m_pDisks->setObjectName(QStringLiteral("diskList"));
    m_pDisks->setColumnCount(7);
    m_pDisks->setHeaderLabels({QStringLiteral("ID"), Text("IDCS_DEVC_TYPE"), Text("IDCS_DEVC_SIZE_GB"),
                               Text("IDCS_DEVC_IDLE_GB"), Text("IDCS_DEVC_STATUS"), Text("IDCS_DEVC_PROPERTY"),
                               Text("IDCS_DEVC_SOURCE")});
    m_pOKBtn->setText(Text("IDCS_DEVC_REFRESH"));
    m_pCancelBtn->setText(Text("IDCS_BACK"));
    setMainTitle(Text("IDCS_DEVC_MANAGE_DEVICE_DISK_S"));
    setChildTitle(Text("IDCS_DEVC_MANAGE_DEVICE_DISK_ILLUSTRATE"));
    m_pBodyWidget->setMinimumSize(800, 567);
    m_pBodyWidget->hide();
}

bool DeviceDiskInfoViewDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(node, param);
    m_pBodyWidget->hide();
    m_dwNodeID = node;
    setMainTitle(CDeviceRequest::TitleWithName("IDCS_DEVC_MANAGE_DEVICE_DISK_S", node));
    m_pDisks->clear();
    GetDiskInfo(node);
    return true;
}

QString DeviceDiskInfoViewDlg::Gigabytes(const QString& megabytes)
{
    const double value = megabytes.toDouble();
    return QString::asprintf("%.2f", std::isfinite(value) ? value / 1024.0 : 0.0);
}

void DeviceDiskInfoViewDlg::GetConfigInfo()
{
    std::list<XML_DEVICE_INFO::_DISK_INFO_> disks;
    m_XmlParse.GetDiskInfo(disks);
    // Cleared here as well as before the request, so the rows come from this reply alone.
    m_pDisks->clear();
    int number = 0;
    for (const XML_DEVICE_INFO::_DISK_INFO_& disk : disks) {
        // Building the item with the tree as parent appends the row and gives the tree ownership;
        // clear() deletes it.
        auto* item = new QTreeWidgetItem(m_pDisks);
        // The order follows the header labels, and the seven entries match both the column count
        // and the loop below. The number is the position in the reply, counted from 1, not an id
        // from the device.
        const QString cells[] = {QString::number(++number),        disk.type,
                                 Gigabytes(disk.totalspace_m),     Gigabytes(disk.freespace_m),
                                 Shown(kStatus, disk.status),      Shown(kProperty, disk.property),
                                 Shown(kSource, disk.ownedby)};
        for (int column = 0; column < 7; ++column) {
            item->setText(column, cells[column]);
            item->setTextAlignment(column, Qt::AlignCenter);
        }
    }
    m_pBodyWidget->show();
}

void DeviceDiskInfoViewDlg::slot_Enter()
{
    // The body stays visible during a refresh, so the table is empty until the reply arrives.
    m_pDisks->clear();
    GetDiskInfo(m_dwNodeID);
}

void DeviceDiskInfoViewDlg::resizeEvent(QResizeEvent* event)
{
    // The base goes first so that the positions set below are the last ones applied.
    DeviceBaseDlg::resizeEvent(event);
    m_pDisks->setGeometry(85, 15, 800, 480);
    m_pOKBtn->setGeometry(790, 535, 90, 32);
    m_pCancelBtn->setGeometry(680, 535, 90, 32);
}
