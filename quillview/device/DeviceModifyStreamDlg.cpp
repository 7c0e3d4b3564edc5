/*
 * Turns one check box into a device's default stream number in the local configuration. LoadDevice
 * derives the box from the stored number, and slot_Enter derives the number from the box and the
 * first channel's stream count. The change goes straight to CLocalConfigManager instead of through
 * Commit, so the base's save answer and connection drop play no part.
 */
#include "DeviceModifyStreamDlg.h"

#include "CDeviceLookup.h"
#include "config/CCfgItem_CHStreamSet.h"
#include "config/CLocalConfigManager.h"
#include "config/LocalCfgStruct.h"
#include "widgets/QluCheckBox.h"
#include "widgets/UiText.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "ConfigPackStruct.h"

#include <QDebug>

#include <list>

using UiText::Text;

namespace {

const unsigned int kDefaultStreamItem = 0x2000A;

} // namespace

DeviceModifyStreamDlg::DeviceModifyStreamDlg(QWidget* parent) : DeviceModifyBaseDlg(parent)
{
    setMainTitle(Text("IDCS_CHANGE_DEVICE_UPLOAD_BANDWIDTH"));
    setChildTitle(Text("IDCS_CHANGE_DEVICE_UPLOAD_BANDWIDTH_ILLUSTRATE"));
    m_pBandwidth = new QluCheckBox(Text("IDCS_UPLOAD_BANDWIDTH_MORE_THAN"), m_pBodyWidget);
    m_pBandwidth->setObjectName(QStringLiteral("bandwidthBox"));
    AddRow(nullptr, m_pBandwidth);
    connect(m_pBandwidth, &QCheckBox::toggled, this, &DeviceModifyStreamDlg::slot_toggled);
}

// Logs the change only; the choice takes effect when slot_Enter reads the box.
void DeviceModifyStreamDlg::slot_toggled(bool checked)
{
    qDebug() << (checked ? "DeviceModifyStreamDlg Check on limit 2M."
                         : "DeviceModifyStreamDlg Check off limit 2M.");
}

void DeviceModifyStreamDlg::LoadDevice(CLocalNode* device)
{
    setMainTitle(Text("IDCS_CHANGE_DEVICE_UPLOAD_BANDWIDTH_S").arg(CDeviceLookup::Name(device)));
    CCfgItem_CHStreamSet::CIterator entry(m_dwNodeId);
    // Stream 0 stands for the checked box, and the other values slot_Enter writes, 2 and 3, both
    // show as unchecked. Keep the two mappings in step.
    if (entry.HasNext())
        m_pBandwidth->setChecked(entry.GetNext().second == 0);
}

void DeviceModifyStreamDlg::slot_Enter()
{
    if (!HasDevice())
        return;
    int stream = 0;
    if (!m_pBandwidth->isChecked()) {
        CDevCHIterator channels(m_dwNodeId);
        CLocalNode* first = channels.GetNext();
        // With the box off, a first channel with 3 or more streams gives 3 and one with 2 streams
        // gives 2. A device without channels yields a null first and also gets 2.
        stream = first && first->GetChStreamCount() >= 3 ? 3 : 2;
    }
    _tagDevice_Stream_Info info;
    info.dwDeviceID = m_dwNodeId;
    info.nStream = stream;
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_tagDevice_Stream_Info>{info}, kDefaultStreamItem,
                         CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0u);
    CSingleton<CLocalConfigManager>::GetInstance()->Update(&pack);
    // Reached without waiting for any answer, as no save cycle was started.
    OpenCommandPage();
}
