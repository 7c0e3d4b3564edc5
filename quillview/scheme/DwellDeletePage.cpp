/*
 * Names the entry about to be deleted in the title and, on OK, sends its removal as one pack.
 * SetExeParam keeps only the id; slot_Enter looks the entry up again by that id, lets the derived
 * page add its relation removals, appends the entry's own removal and hands the pack to
 * CDwellStore::Submit.
 */
#include "DwellDeletePage.h"

#include "widgets/QluPushButton.h"

#include <CConfigPack.h>
#include <Lexa.h>

DwellDeletePage::DwellDeletePage(int type, const char* title, const char* subtitle, QWidget* parent)
    : TitleLineViewBase(parent, true), m_nType(type), m_pTitle(title), m_dwItemID(0)
{
    m_pBodyWidget->setMinimumSize(800, 60);
    setMainTitle(LANGUAGE_SRC_GetResourceString(title));
    setChildTitle(LANGUAGE_SRC_GetResourceString(subtitle));
}

bool DwellDeletePage::SetExeParam(unsigned int id, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(id, param);
    m_dwItemID = id;
    CDwellStore::Item item;
    // m_pTitle is the resource key, not the text on show, so each call fills the name into a fresh
    // template.
    if (CDwellStore::Find(m_nType, id, item))
        setMainTitle(LANGUAGE_SRC_GetResourceString(m_pTitle).arg(item.m_strItemName));
    return true;
}

void DwellDeletePage::slot_Enter()
{
    CDwellStore::Item item;
    if (!CDwellStore::Find(m_nType, m_dwItemID, item))
        return;
    CConfigPack pack;
    AddRelationRemovals(pack, item);
    CDwellStore::AddInfoBlock(pack, item, CONFIGPACK_STRUCT::OPERATOR_DELETE);
    CDwellStore::Submit(pack, *this);
}

void DwellDeletePage::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_pOKBtn->setGeometry(600, 30, 90, 30);
    m_pCancelBtn->setGeometry(463, 30, 90, 30);
}
