/*
 * Holds the form shared by the pages that create a scheme or a channel group. A derived page fills
 * m_pTree and m_MemberItems in reloadData(), which Reset() calls, and translates entries to ids in
 * MemberId(). On OK, slot_Enter() checks the name, takes an id, packs the entry with its checked
 * members and submits the pack.
 */
#include "DwellCreatePage.h"

#include "CDwellStore.h"
#include "DwellTimeBox.h"
#include "NameRule.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <CConfigPack.h>
#include <Lexa.h>
#include <Tessel.h>

// The tree stays empty here, because reloadData() is pure virtual and cannot be called during this
// constructor. Derived pages have to call Reset() before the form is used.
DwellCreatePage::DwellCreatePage(int type, const char* title, const char* subtitle,
                                 const char* nameLabel, QWidget* parent)
    : TitleLineViewBase(parent, false), m_nType(type)
{
    setMainTitle(LANGUAGE_SRC_GetResourceString(title));
    setChildTitle(LANGUAGE_SRC_GetResourceString(subtitle));
    m_pNameLabel = new QluLabel(m_pBodyWidget);
    m_pNameLabel->setText(LANGUAGE_SRC_GetResourceString(nameLabel));
    m_pNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pNameHint = new QluLabel(m_pBodyWidget);
    m_pNameHint->setText(LANGUAGE_SRC_GetResourceString("IDCS_NAME_INFO"));
    m_pNameEdit = new QluLineEdit(m_pBodyWidget);
    m_pNameEdit->setObjectName(QStringLiteral("nameEdit"));
    // The box counts characters while the stored limit is in UTF-8 bytes: 60 characters of three
    // bytes each make 180 bytes. NameRule::Clean() makes the exact cut on OK.
    m_pNameEdit->setMaxLength(NameRule::MaxNameBytes);
    m_pDwellLabel = new QluLabel(m_pBodyWidget);
    m_pDwellLabel->setText(LANGUAGE_SRC_GetResourceString("IDCS_CYCLE_TIME"));
    m_pDwellLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pDwellBox = new DwellTimeBox(m_pBodyWidget);
    m_pDwellBox->setObjectName(QStringLiteral("dwellBox"));
    m_pTree = new CheckBoxTreeWidget(m_pBodyWidget);
    m_pTree->setObjectName(QStringLiteral("memberTree"));
}

// The dwell time box is not touched, so its value carries over to the next entry.
void DwellCreatePage::Reset()
{
    m_pNameEdit->clear();
    m_pNameEdit->setFocus();
    reloadData();
}

void DwellCreatePage::slot_Enter()
{
    // Cleaning comes first, so a name of blanks counts as empty and the duplicate check sees the
    // text that will be stored.
    const QString name = NameRule::Clean(m_pNameEdit->text());
    if (name.isEmpty()) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_NAME_EMPTY"), this);
        return;
    }
    // The new entry has no id yet, so 0 is passed as the id to leave out.
    if (CDwellStore::NameTaken(m_nType, name, 0)) {
        Vyre_MessageBox::Warning(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_NAME_EXIST"), this);
        return;
    }
    CDwellStore::Item item;
    // The id is taken only after both name checks, so a refused name uses none up. A result of 0
    // means no id was obtained.
    item.m_dwItemID = TESSEL_GetNodeIDValue();
    if (item.m_dwItemID == 0) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SAVE_DATA_FAIL"), this);
        return;
    }
    item.m_nItemType = m_nType;
    item.m_strItemName = name;
    item.m_nDWellTime = m_pDwellBox->seconds();
    CConfigPack pack;
    // The entry's own block goes in ahead of the relations that refer to its id.
    CDwellStore::AddInfoBlock(pack, item, CONFIGPACK_STRUCT::OPERATOR_ADD);
    // Only fully checked entries count; a partly checked one adds no relation.
    for (const QTreeWidgetItem* member : m_MemberItems)
        if (member->data(0, Qt::CheckStateRole).toInt() == Qt::Checked)
            CDwellStore::AddRelateBlock(pack, item.m_dwItemID, MemberId(member),
                                        CONFIGPACK_STRUCT::OPERATOR_ADD);
    CDwellStore::Submit(pack, *this);
}

void DwellCreatePage::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    const int w = m_pBodyWidget->width();
    const int h = m_pBodyWidget->height();
    m_pNameLabel->setGeometry(0, 20, 255, 28);
    m_pNameEdit->setGeometry(275, 20, 280, 28);
    m_pNameHint->setGeometry(575, 20, qMax(100, w - 575), 28);
    m_pDwellLabel->setGeometry(0, 60, 255, 28);
    m_pDwellBox->setGeometry(275, 60, 160, 28);
    // A body 1000 wide and 600 high gives a tree of 450 by 435. The minimum width of 280 applies
    // once the body is narrower than 830.
    m_pTree->setGeometry(275, 100, qMax(280, w - 550), qMax(100, h - 165));
    // The buttons belong to the page, below the body's tree.
    const int treeRight = 275 + m_pTree->width();
    // Both buttons are aligned to the tree's right edge. With that edge at 725, OK starts at 635
    // and Cancel at 525, which leaves 20 pixels between them.
    m_pOKBtn->setGeometry(treeRight - 90, height() - 45, 90, 30);
    m_pCancelBtn->setGeometry(treeRight - 200, height() - 45, 90, 30);
}
