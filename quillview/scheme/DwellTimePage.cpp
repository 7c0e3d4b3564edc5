/*
 * Edits an item's dwell time through a DwellTimeBox. SetExeParam looks the item up by id and puts
 * its time in the box; slot_Enter looks it up again, replaces the time and submits the whole
 * record as a modification.
 */
#include "DwellTimePage.h"

#include "CDwellStore.h"
#include "DwellTimeBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"

#include <CConfigPack.h>
#include <Lexa.h>

DwellTimePage::DwellTimePage(int type, const char* title, const char* subtitle, const char* label,
                             QWidget* parent)
    : TitleLineViewBase(parent, true), m_nType(type), m_pTitle(title), m_dwItemID(0)
{
    m_pBodyWidget->setMinimumSize(800, 167);
    setMainTitle(LANGUAGE_SRC_GetResourceString(title));
    setChildTitle(LANGUAGE_SRC_GetResourceString(subtitle));
    m_pLabel = new QluLabel(m_pBodyWidget);
    m_pLabel->setText(LANGUAGE_SRC_GetResourceString(label));
    m_pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pDwellBox = new DwellTimeBox(m_pBodyWidget);
    m_pDwellBox->setObjectName(QStringLiteral("dwellBox"));
}

bool DwellTimePage::SetExeParam(unsigned int id, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(id, param);
    m_dwItemID = id;
    CDwellStore::Item item;
    // When the item is not found, the title and the box keep what they showed before.
    if (CDwellStore::Find(m_nType, id, item)) {
        setMainTitle(LANGUAGE_SRC_GetResourceString(m_pTitle).arg(item.m_strItemName));
        m_pDwellBox->showSeconds(item.m_nDWellTime);
    }
    return true;
}

void DwellTimePage::slot_Enter()
{
    // Reading the item again, and not keeping the copy from SetExeParam, means that a name changed
    // in between is written back as it now stands.
    CDwellStore::Item item;
    if (!CDwellStore::Find(m_nType, m_dwItemID, item))
        return;
    item.m_nDWellTime = m_pDwellBox->seconds();
    CConfigPack pack;
    CDwellStore::AddInfoBlock(pack, item, CONFIGPACK_STRUCT::OPERATOR_MODIFY);
    CDwellStore::Submit(pack, *this);
}

void DwellTimePage::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    // The right-aligned label ends at 255, 20 pixels before the box.
    m_pLabel->setGeometry(0, 40, 255, 30);
    m_pDwellBox->setGeometry(275, 40, 160, 28);
    m_pOKBtn->setGeometry(635, 120, 90, 30);
    m_pCancelBtn->setGeometry(535, 120, 90, 30);
}
