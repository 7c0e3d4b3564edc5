#include "DeviceModifyDevNumDlg.h"

#include "CDeviceLookup.h"
#include "widgets/QluLineEdit.h"
#include "widgets/UiText.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"

#include <QRegExpValidator>

using UiText::Text;

namespace {

// The number of a device that reports itself is its address field.
QString StoredNumber(const CLocalNode* device)
{
    char text[256] = {};
    device->GetConnectIP(text, sizeof(text), nullptr, 0);
    return QString::fromUtf8(text);
}

} // namespace

DeviceModifyDevNumDlg::DeviceModifyDevNumDlg(QWidget* parent) : DeviceModifyBaseDlg(parent)
{
    setMainTitle(Text("IDCS_CHANGE_DEVICE_NUMBER"));
    setChildTitle(Text("IDCS_CHANGE_DEVICE_NUMBER_ILLUSTRATE"));
    m_pNumberEdit = new QluLineEdit(m_pBodyWidget);
    m_pNumberEdit->setObjectName(QStringLiteral("deviceNumberEdit"));
    m_pNumberEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^([0-9])+$")), m_pNumberEdit));
    AddRow(FormRow::Label("IDCS_DEVICE_NUMBER", m_pBodyWidget), m_pNumberEdit);
    connect(m_pNumberEdit, &QLineEdit::textChanged, this,
            &DeviceModifyDevNumDlg::slot_checkDevNumber);
}

void DeviceModifyDevNumDlg::slot_checkDevNumber(const QString& text)
{
    CDeviceLookup::GuardDeviceNumber(m_pNumberEdit, text);
}

void DeviceModifyDevNumDlg::LoadDevice(CLocalNode* device)
{
    m_pNumberEdit->setText(StoredNumber(device));
    m_pNumberEdit->setFocus();
    setMainTitle(Text("IDCS_CHANGE_DEVICE_NUMBER_S").arg(CDeviceLookup::Name(device)));
}

void DeviceModifyDevNumDlg::slot_Enter()
{
    COneNodeIterator it(m_dwNodeId);
    CLocalNode* device = it.GetNode();
    if (!device || !device->IsPU())
        return;
    const QString typed = m_pNumberEdit->text().trimmed();
    if (typed.isEmpty()) {
        Refuse("IDCS_DEVC_DEVICE_NUMBER_NOT_NULL");
        return;
    }
    // The field guards its value while typing; a pasted text is checked here again.
    unsigned int value = 0;
    if (!CDeviceLookup::DeviceNumber(typed, value)) {
        Refuse("IDCS_DEVICE_NUMBER_INVALID");
        return;
    }
    const QString number = QString::number(value);
    if (number == StoredNumber(device)) {
        slot_Cancel();
        return;
    }
    if (CDeviceLookup::NumberExists(number, m_dwNodeId)) {
        Refuse("IDCS_PROMPT_DEVICE_NUMBER_EXIST");
        return;
    }
    const QByteArray text = number.toUtf8();
    const unsigned int id = m_dwNodeId;
    // A device gone meanwhile appends nothing: the page goes back. Once the stores hold the
    // change the SDK logs in again with the stored values.
    if (Commit("IDCS_UPDATA_DATA", [&](CConfigPack& pack) {
            TESSEL_ModifyDevSN(pack, id, text.constData());
            return true;
        }))
        DropConnectionOnceStored();
}
