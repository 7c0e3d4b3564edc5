/*
 * Renames one area. SetExeParam takes the area id from the jump and puts the current name into the
 * field, and slot_Enter has CAreaHelper check the typed name before Commit stores it under that
 * id. The id is the only state carried from one to the other, and the layout is fixed rather than
 * computed from rows.
 */
#include "DeviceModifyAreaNameDlg.h"

#include "CAreaHelper.h"

#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/FormRow.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"

using UiText::Text;

namespace {

const FormRow::Columns kColumns = {0, 210, 220, 180, 410, 200, 26};

} // namespace

DeviceModifyAreaNameDlg::DeviceModifyAreaNameDlg(QWidget* parent)
    : TitleLineViewBase(parent, false)
    , m_dwAreaID(0)
{
    // Registered without a mask, but it changes the area tree.
    SetOpenRight(RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE);
    setMainTitle(Text("IDCS_MODIFY_AREA_NAME_S"));
    setChildTitle(Text("IDCS_MODIFY_AREA_NAME_ILLUSTRATE"));
    m_pNameLabel = FormRow::Label("IDCS_NEW_NAME", m_pBodyWidget);
    m_pNameEdit = new QluLineEdit(m_pBodyWidget);
    m_pNameEdit->setObjectName(QStringLiteral("areaNameEdit"));
    m_pNameEdit->setMaxBytes(CAreaHelper::AREA_NAME_BYTES);
    m_pNameHint = FormRow::Hint("IDCS_NAME_INFO", m_pBodyWidget);
    m_pBodyWidget->setMinimumSize(800, 152);
}

bool DeviceModifyAreaNameDlg::SetExeParam(unsigned int areaId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(areaId, param);
    // Kept even when the lookup below finds no such area; slot_Enter addresses the change by this
    // id alone.
    m_dwAreaID = areaId;
    // Cleared before the lookup, so an id missing from the area tree leaves an empty field instead
    // of the name of the area opened before.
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
    // The name is converted to UTF-8 only after AcceptAreaName has had it, so what gets stored is
    // the text as that call leaves it. A refusal ends here with the page still open.
    QString name = m_pNameEdit->text();
    if (!CAreaHelper::AcceptAreaName(name, this, m_pNameEdit))
        return;
    // An area gone meanwhile appends nothing: the page goes back.
    const QByteArray utf8 = name.toUtf8();
    Commit("IDCS_UPDATA_DATA", [&](CConfigPack& pack) {
        TESSEL_ModifyAreaName(pack, m_dwAreaID, utf8.constData());
        return true;
    });
}

void DeviceModifyAreaNameDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    // The row is placed at y 36 and the buttons at y 270, both as constants. Moving the row or
    // adding another one does not move the buttons, unlike on the device pages, where their place
    // follows the row count.
    FormRow(m_pNameLabel, m_pNameEdit, m_pNameHint).Place(kColumns, 36);
    m_pOKBtn->setGeometry(560, 150 + 120, 90, 30);
    m_pCancelBtn->setGeometry(430, 150 + 120, 90, 30);
}
