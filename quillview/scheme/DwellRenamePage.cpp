/*
 * Edits an item's name in one line edit and writes it back as a modified record. SetExeParam loads
 * the current name; slot_Enter cleans the typed text, runs its checks from cheapest to last, and
 * submits a pack only when all of them pass. A refused name leaves the page open with the text
 * still in the edit.
 */
#include "DwellRenamePage.h"

#include "CDwellStore.h"
#include "NameRule.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <CConfigPack.h>
#include <Lexa.h>

DwellRenamePage::DwellRenamePage(int type, const char* title, const char* subtitle, QWidget* parent)
    : TitleLineViewBase(parent, true), m_nType(type), m_pTitle(title), m_dwItemID(0)
{
    m_pBodyWidget->setMinimumSize(800, 167);
    setMainTitle(LANGUAGE_SRC_GetResourceString(title));
    setChildTitle(LANGUAGE_SRC_GetResourceString(subtitle));
    m_pLabel = new QluLabel(m_pBodyWidget);
    m_pLabel->setText(LANGUAGE_SRC_GetResourceString("IDCS_NEW_NAME"));
    m_pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pHint = new QluLabel(m_pBodyWidget);
    m_pHint->setText(LANGUAGE_SRC_GetResourceString("IDCS_NAME_INFO"));
    m_pNameEdit = new QluLineEdit(m_pBodyWidget);
    m_pNameEdit->setObjectName(QStringLiteral("nameEdit"));
    // This limit counts UTF-16 units, not bytes, so it is only a first bound; Clean does the byte
    // cut. Twenty-five characters of three bytes each fit in here but make 75 bytes, and are cut
    // to 20 characters.
    m_pNameEdit->setMaxLength(NameRule::MaxNameBytes);
}

bool DwellRenamePage::SetExeParam(unsigned int id, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(id, param);
    m_dwItemID = id;
    CDwellStore::Item item;
    if (CDwellStore::Find(m_nType, id, item)) {
        setMainTitle(LANGUAGE_SRC_GetResourceString(m_pTitle).arg(item.m_strItemName));
        m_pNameEdit->setText(item.m_strItemName);
        // With the old name selected and focused, typing replaces it at once.
        m_pNameEdit->selectAll();
        m_pNameEdit->setFocus();
    }
    return true;
}

void DwellRenamePage::slot_Enter()
{
    const QString name = NameRule::Clean(m_pNameEdit->text());
    if (name.isEmpty()) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_NAME_EMPTY"), this);
        return;
    }
    CDwellStore::Item item;
    // The comparison is case-sensitive, so changing Hall to hall counts as a new name and goes on
    // to the next check.
    if (!CDwellStore::Find(m_nType, m_dwItemID, item) || item.m_strItemName.compare(name) == 0) {
        TitleLineViewBase::slot_Enter();
        return;
    }
    // The item's own id goes along so that the check can tell this item from the others.
    if (CDwellStore::NameTaken(m_nType, name, m_dwItemID)) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_NAME_EXIST"), this);
        return;
    }
    // The item was read afresh above and only its name is replaced, so its dwell time is written
    // back as stored.
    item.m_strItemName = name;
    CConfigPack pack;
    CDwellStore::AddInfoBlock(pack, item, CONFIGPACK_STRUCT::OPERATOR_MODIFY);
    CDwellStore::Submit(pack, *this);
}

void DwellRenamePage::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_pLabel->setGeometry(0, 40, 255, 30);
    m_pNameEdit->setGeometry(275, 40, 200, 28);
    // The hint takes what is left of the body: 305 pixels at a width of 800, and never less than
    // 100.
    m_pHint->setGeometry(495, 40, qMax(100, m_pBodyWidget->width() - 495), 30);
    m_pOKBtn->setGeometry(635, 120, 90, 30);
    m_pCancelBtn->setGeometry(535, 120, 90, 30);
}
