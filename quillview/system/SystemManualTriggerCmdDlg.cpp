/*
 * Edits one stored record that ties a name and an enable switch to one output of one device.
 * Choosing a device rebuilds the output box through slot_DeviceChange and resetAlarmOutWnd, so the
 * box always belongs to the list's current device. showEvent relies on this: it fills the device
 * list, selects the stored device, and only then checks the stored output. slot_Enter reads the
 * controls back, checks them when the switch is on, and passes the record to LocalSettingStore.
 */
#include "SystemManualTriggerCmdDlg.h"

#include "AlarmOutItem.h"
#include "LocalSettingStore.h"
#include "MonitorSpotAlarmOutWnd.h"

#include "config/CAppHelper.h"
#include "config/CCfgItem_ManualTriggerAlarmSet.h"
#include "widgets/FormRow.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CFieldText.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"

#include <QSignalBlocker>

#include <cstring>

using UiText::Text;

namespace {

const unsigned int TRIGGER_ITEM = 268;
const unsigned long TRIGGER_BLOCK = 0x2000E;
const int NAME_LIMIT = 60;
const FormRow::Columns kColumns = {0, 255, 265, 300, 0, 0, 28};

} // namespace

SystemManualTriggerCmdDlg::SystemManualTriggerCmdDlg(QWidget* parent)
    : TitleLineViewBase(parent, true)
{
    setMainTitle(Text("IDCS_MANUALLY_TRIGGER_ALARM_OUT"));
    setChildTitle(Text("IDCS_MANUALLY_TRIGGER_ALARM_OUT_ILLUSTRATE"));
    m_pBodyWidget->setMinimumSize(1024, 330);
    m_pEnable = new QluCheckBox(Text("IDCS_DEVC_ENABLE"), m_pBodyWidget);
    m_pNameLabel = FormRow::Label("IDCS_ALARM_OUTPUT_NAME", m_pBodyWidget);
    m_pName = new QluLineEdit(m_pBodyWidget);
    m_pDeviceLabel = FormRow::Label("IDCS_SELECT_DEVICE", m_pBodyWidget);
    m_pDevices = new QluComboBox(m_pBodyWidget);
    m_pAlarmOutLabel = FormRow::Label("IDCS_DEVC_SELECT_ALARM_OUT", m_pBodyWidget);
    m_pAlarmOut = new MonitorSpotAlarmOutWnd(m_pBodyWidget);
    m_pInfo = new QluLabel(m_pBodyWidget);
    connect(m_pEnable, &QluCheckBox::stateChanged, this, &SystemManualTriggerCmdDlg::slot_CheckableChange);
    connect(m_pDevices, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SystemManualTriggerCmdDlg::slot_DeviceChange);
    // The check box starts unchecked and sends no signal for that, so the dependent fields are
    // disabled by hand.
    slot_CheckableChange(Qt::Unchecked);
}

void SystemManualTriggerCmdDlg::slot_CheckableChange(int state)
{
    const bool on = state != Qt::Unchecked;
    m_pName->setEnabled(on);
    m_pDevices->setEnabled(on);
    m_pAlarmOut->setEnabled(on);
}

void SystemManualTriggerCmdDlg::slot_DeviceChange(int index)
{
    // An index of -1, as after the list is cleared, becomes device 0, which gives an empty box.
    resetAlarmOutWnd(index < 0 ? 0 : m_pDevices->itemData(index).toUInt());
}

void SystemManualTriggerCmdDlg::initDeviceList()
{
    // Clearing a filled list and adding the first entry to an empty one both change the current
    // index. slot_DeviceChange therefore runs during the fill, and the box ends up showing the
    // first device's outputs.
    m_pDevices->clear();
    CPUIterator devices;
    while (CLocalNode* node = devices.GetNext()) {
        if (!node->IsPU())
            continue;
        char name[128];
        std::memset(name, 0, sizeof(name));
        node->GetNodeFullName(name, sizeof(name));
        // The node id travels as the entry's data; showEvent finds the stored device by it, and
        // slot_Enter stores it.
        m_pDevices->addItem(CFieldText::Read(name), node->GetNodeID());
    }
}

bool SystemManualTriggerCmdDlg::xmlExplain(_tagAlarm_Manual_Trigger_Param& record, QDomDocument doc)
{
    return CCfgItem_ManualTriggerAlarmSet::xmlExplain(record, doc);
}

void SystemManualTriggerCmdDlg::initAlarmOutParam(_tagAlarm_Manual_Trigger_Param& record)
{
    QDomDocument doc;
    // When the item cannot be read, the record keeps the values the caller put in.
    if (LocalSettingStore::ReadItem(TRIGGER_ITEM, doc))
        xmlExplain(record, doc);
}

// Replaces the whole box instead of emptying it. A pointer taken from alarmOutBox() is invalid
// after a device change, and any checked output is lost, so callers must set the check again
// afterwards.
void SystemManualTriggerCmdDlg::resetAlarmOutWnd(unsigned int nodeId)
{
    // Place and enabled state are taken from the old box before it is deleted, because a new
    // widget starts with defaults and no resize need follow.
    const QRect place = m_pAlarmOut->geometry();
    const bool enabled = m_pAlarmOut->isEnabled();
    delete m_pAlarmOut;
    m_pAlarmOut = new MonitorSpotAlarmOutWnd(m_pBodyWidget);
    m_pAlarmOut->setGeometry(place);
    m_pAlarmOut->setEnabled(enabled);
    m_pAlarmOut->show();
    COneNodeIterator nodes(nodeId);
    // Id 0 stands for no device, and then the box stays empty.
    if (CLocalNode* node = nodeId ? nodes.GetNext() : nullptr) {
        const int count = static_cast<int>(node->GetAlarmOutNum());
        // Outputs are stored from 0 but labelled from 1, so index 0 reads as output 1.
        for (int i = 0; i < count; ++i)
            m_pAlarmOut->addItem(i, Text("IDCS_ALARM_OUT_D").arg(i + 1));
    }
    m_pAlarmOut->adjustItems();
}

void SystemManualTriggerCmdDlg::showEvent(QShowEvent* event)
{
    TitleLineViewBase::showEvent(event);
    m_pEnable->setChecked(false);
    m_pName->clear();

    _tagAlarm_Manual_Trigger_Param record;
    std::memset(&record, 0, sizeof(record));
    // In a zeroed record the index 0 would mean the first output; -1 means none.
    record.nAlarmOutIndex = -1;
    initAlarmOutParam(record);

    initDeviceList();
    // If the list was empty before and stays so, no index change is sent, and the box has to be
    // reset directly.
    if (m_pDevices->count() == 0)
        resetAlarmOutWnd(0);
    // An id that is no longer in the list gives -1, and the selection stays on the first device.
    const int stored = m_pDevices->findData(static_cast<unsigned int>(record.dwDeviceID));
    if (stored >= 0)
        m_pDevices->setCurrentIndex(stored);

    m_pEnable->setChecked(record.nEnable != 0);
    m_pName->setText(CFieldText::Read(record.szAlarmName));
    // Has to follow the device selection, which rebuilds the box and drops its checks.
    m_pAlarmOut->checkIndex(record.nAlarmOutIndex);

    const int shown = m_pAlarmOut->items().size();
    // The text names an output only if the switch is on, the device is listed and the output
    // exists in the box. For a device with four outputs, index 3 is shown as 4, while index 4
    // fails the test and gives the text for no output.
    if (record.nEnable != 0 && record.nAlarmOutIndex >= 0 && record.nAlarmOutIndex < shown && stored >= 0)
        m_pInfo->setText(Text("IDCS_CURRENT_TRIGGER_ALARM_INFO_S_D")
                             .arg(m_pDevices->currentText())
                             .arg(record.nAlarmOutIndex + 1));
    else
        m_pInfo->setText(Text("IDCS_CURRENT_TRIGGER_ALARM_INFO_NULL"));
    // setChecked sends no signal when the state does not change, so the fields are matched to the
    // switch explicitly.
    slot_CheckableChange(m_pEnable->checkState());
}

void SystemManualTriggerCmdDlg::slot_Enter()
{
    // Trimming comes first, so a name of blanks only counts as empty below.
    QString name = m_pName->text().trimmed();
    CAppHelper::StringCutBytesByUTF8(name, NAME_LIMIT);
    const bool enable = m_pEnable->isChecked();
    const int index = m_pAlarmOut->checkedIndex();
    // Name and output are required only with the switch on; switched off, the record may be stored
    // with an empty name and index -1.
    if (enable && name.isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_ALARM_OUT_EMPTY"), this);
        return;
    }
    if (enable && index < 0) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_SELECT_ALARM_OUTPUT"), this);
        return;
    }
    _tagAlarm_Manual_Trigger_Param record;
    std::memset(&record, 0, sizeof(record));
    record.dwDeviceID = m_pDevices->currentIndex() < 0 ? 0 : m_pDevices->currentData().toUInt();
    record.nAlarmOutIndex = index;
    CFieldText::Write(record.szAlarmName, name);
    record.nEnable = enable ? 1 : 0;
    LocalSettingStore::Store(*this, record, TRIGGER_BLOCK, true);
}

void SystemManualTriggerCmdDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_pEnable->setGeometry(265, 15, 300, 24);
    FormRow(m_pNameLabel, m_pName).Place(kColumns, 50);
    FormRow(m_pDeviceLabel, m_pDevices).Place(kColumns, 90);
    m_pAlarmOutLabel->setGeometry(0, 130, 255, 28);
    m_pAlarmOut->setGeometry(265, 130, 500, 75);
    // Items do not follow the box by themselves. At 500 x 75 it has room for three rows of three.
    m_pAlarmOut->adjustItems();
    m_pInfo->setGeometry(265, 215, 600, 26);
    m_pOKBtn->setGeometry(675, 260, 90, 32);
    m_pCancelBtn->setGeometry(555, 260, 90, 32);
}
