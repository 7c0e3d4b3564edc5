#include "DeviceModifyBaseDlg.h"

#include "CUpdateRSUCfg.h"

#include "funcpage/CFunPageShortcutManager.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"

#include <QResizeEvent>

using UiText::Text;

namespace {

const unsigned int kChangeDevice = 0x102024;
const int kTop = 20;
const int kPitch = 40;
// The add-device page's columns.
const FormRow::Columns kColumns = {0, 290, 300, 180, 490, 420, 28};

} // namespace

DeviceModifyBaseDlg::DeviceModifyBaseDlg(QWidget* parent)
    : TitleLineViewBase(parent, false), m_dwNodeId(0), m_dwDropNodeId(0)
{
    // Queued after the base's own handling of the same answer.
    connect(this, &CFuncPageWorkLayerWidget::SaveResult, this, &DeviceModifyBaseDlg::OnSaveAnswered,
            Qt::QueuedConnection);
}

bool DeviceModifyBaseDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(nodeId, param);
    m_dwNodeId = nodeId;
    COneNodeIterator it(nodeId);
    CLocalNode* node = it.GetNode();
    if (node && node->IsPU())
        LoadDevice(node);
    return true;
}

bool DeviceModifyBaseDlg::HasDevice() const
{
    COneNodeIterator it(m_dwNodeId);
    CLocalNode* node = it.GetNode();
    return node && node->IsPU();
}

void DeviceModifyBaseDlg::Refuse(const char* textId, const QString& arg)
{
    QString text = Text(textId);
    if (!arg.isNull())
        text = text.arg(arg);
    Vyre_MessageBox::Error(text, this);
}

void DeviceModifyBaseDlg::DropConnectionOnceStored()
{
    // Not now: a drop before the stores hold the change would let the device SDK log in again
    // with the old values.
    m_dwDropNodeId = m_dwNodeId;
}

void DeviceModifyBaseDlg::OnSaveAnswered(unsigned long, long stored)
{
    const unsigned int node = m_dwDropNodeId;
    m_dwDropNodeId = 0;
    if (node != 0 && stored == 1)
        CUpdateRSUCfg::DropConnection(node);
}

void DeviceModifyBaseDlg::OpenCommandPage()
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kChangeDevice, m_dwNodeId,
                                                            _tagFunc_Page_Jump_Param());
}

void DeviceModifyBaseDlg::AddRow(QWidget* label, QWidget* field, QWidget* hint, bool sameRow)
{
    m_Rows.append({FormRow(label, field, hint), sameRow && !m_Rows.isEmpty()});
}

void DeviceModifyBaseDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    int y = kTop - kPitch;
    for (const Row& row : m_Rows) {
        if (!row.sameRow)
            y += kPitch;
        row.parts.Place(kColumns, y);
    }
    y += kPitch;
    // The buttons belong to the page, the rows to the body below the title band.
    const int bodyTop = m_pBodyWidget->y();
    m_pCancelBtn->setGeometry(300, bodyTop + y + 10, 90, 30);
    m_pOKBtn->setGeometry(400, bodyTop + y + 10, 90, 30);
}
