#include "DeviceModifyAreaNameDlg.h"

#include "CAreaHelper.h"

#include "funcpage/CFunPageShortcutManager.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Lexa.h"
#include "Tessel.h"

namespace {

QString Text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

} // namespace

DeviceModifyAreaNameDlg::DeviceModifyAreaNameDlg(QWidget* parent)
    : TitleLineViewBase(parent, false)
    , m_dwAreaID(0)
{
    // Registered without a mask, but it changes the area tree.
    SetOpenRight(RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE);
    setMainTitle(Text("IDCS_MODIFY_AREA_NAME_S"));
    setChildTitle(Text("IDCS_MODIFY_AREA_NAME_ILLUSTRATE"));
    m_pNameLabel = new QluLabel(Text("IDCS_NEW_NAME"), m_pBodyWidget);
    m_pNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pNameEdit = new QluLineEdit(m_pBodyWidget);
    m_pNameEdit->setObjectName(QStringLiteral("areaNameEdit"));
    m_pNameHint = new QluLabel(Text("IDCS_NAME_INFO"), m_pBodyWidget);
    m_pNameHint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pBodyWidget->setMinimumSize(800, 152);
}

bool DeviceModifyAreaNameDlg::SetExeParam(unsigned int areaId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(areaId, param);
    m_dwAreaID = areaId;
    m_pNameEdit->clear();
    QString text;
    if (CAreaHelper::FindInAreaTree(areaId, text)) {
        setMainTitle(Text("IDCS_MODIFY_AREA_NAME_S").arg(text));
        m_pNameEdit->setText(text);
        m_pNameEdit->selectAll();
        m_pNameEdit->setFocus();
    }
    return true;
}

void DeviceModifyAreaNameDlg::slot_Enter()
{
    QString name = m_pNameEdit->text();
    if (!CAreaHelper::AcceptAreaName(name, this, m_pNameEdit))
        return;
    CreateConfigPack();
    if (!TESSEL_ModifyAreaName(*GetConfigPack(), m_dwAreaID, name.toUtf8().constData())) {
        // The area went away meanwhile: nothing to store.
        ReleaseConfigPack();
        CFunPageShortcutManager::GetInstance()->RollbackGroup(GetRollbackGroup());
        return;
    }
    ShowWaitWnd(Text("IDCS_UPDATA_DATA"));
    SaveConfig();
}

void DeviceModifyAreaNameDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_pNameLabel->setGeometry(0, 36, 210, 26);
    m_pNameEdit->setGeometry(220, 36, 180, 26);
    m_pNameHint->setGeometry(410, 36, 200, 26);
    m_pOKBtn->setGeometry(560, 150 + 120, 90, 30);
    m_pCancelBtn->setGeometry(430, 150 + 120, 90, 30);
}
