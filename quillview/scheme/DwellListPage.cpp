/*
 * Builds a two-column tree from CDwellStore with a button bar above it, driven by the Texts record
 * that a derived page passes in. Showing the page runs reloadData, which makes one row per stored
 * entry and lets AddMemberRows hang the children under it. The current row decides through
 * slot_currentItemChanged whether change and delete are enabled, and their slots take the id from
 * SelectedId and jump to the command in Texts. Nothing is edited here.
 */
#include "DwellListPage.h"

#include "skin/SkinPictures.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "widgets/CustomButton.h"
#include "widgets/StretchImage.h"
#include "widgets/VistaTreeWidget.h"

#include <Lexa.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QSpacerItem>

namespace {

// Kept as an int because setData takes a QVariant, which an int converts to directly.
const int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

} // namespace

DwellListPage::DwellListPage(const Texts& texts, QWidget* parent)
    : ModifyBodyViewBase(QLatin1String(texts.panel), parent), m_Texts(texts)
{
    setMainTitle(LANGUAGE_SRC_GetResourceString(texts.title));
    setChildTitle(LANGUAGE_SRC_GetResourceString(texts.subtitle));

    m_pFrame = new QFrame(m_pBodyWidget);
    m_pFrame->setObjectName(QStringLiteral("listFrame"));
    m_pStrip = new StretchImage(SkinPicture::MenuMiddle, m_pBodyWidget);
    auto* bar = new QHBoxLayout(m_pStrip);
    bar->setContentsMargins(24, 2, 6, 2);
    bar->setSpacing(24);
    // Each row ties the member that receives the button to its text, icon, object name and slot.
    // The order of the rows is the order of the buttons on the bar.
    const struct
    {
        CustomButton** button;
        const char* text;
        const char* icon;
        const char* name;
        void (DwellListPage::*handler)();
    } specs[] = {
        {&m_pCreateBtn, texts.createText, texts.createIcon, "createButton",
         &DwellListPage::slot_create},
        {&m_pChangeBtn, "IDCS_BTN_CHANGE", SkinPicture::btn_change, "changeButton",
         &DwellListPage::slot_change},
        {&m_pDeleteBtn, "IDCS_BTN_DELETE", SkinPicture::btn_delete, "deleteButton",
         &DwellListPage::slot_delete},
    };
    for (const auto& spec : specs) {
        auto* button = new CustomButton(LANGUAGE_SRC_GetResourceString(spec.text), m_pStrip);
        button->setObjectName(QLatin1String(spec.name));
        button->setIcon(QIcon(QLatin1String(spec.icon)));
        connect(button, &CustomButton::clicked, this, spec.handler);
        bar->addWidget(button);
        *spec.button = button;
    }
    // The expanding spacer takes the spare width, which keeps the buttons together at the left.
    bar->addSpacerItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pChangeBtn->setEnabled(false);
    m_pDeleteBtn->setEnabled(false);

    m_pList = new VistaTreeWidget(m_pBodyWidget);
    m_pList->setObjectName(QStringLiteral("dwellList"));
    m_pList->setColumnCount(2);
    m_pList->setHeaderLabels({LANGUAGE_SRC_GetResourceString(texts.column0),
                              LANGUAGE_SRC_GetResourceString(texts.column1)});
    m_pList->setColumnWidth(0, texts.width0);
    m_pList->setColumnWidth(1, texts.width1);
    connect(m_pList, &QTreeWidget::currentItemChanged, this,
            &DwellListPage::slot_currentItemChanged);
}

// Giving the row to the constructor appends the child to it and makes the row its owner, so
// clearing the tree deletes the children too.
QTreeWidgetItem* DwellListPage::AddChildRow(QTreeWidgetItem* row, const QString& text0,
                                            const QString& text1)
{
    auto* child = new QTreeWidgetItem(row);
    child->setText(0, text0);
    child->setText(1, text1);
    child->setData(0, Qt::TextAlignmentRole, kCentred);
    child->setData(1, Qt::TextAlignmentRole, kCentred);
    return child;
}

// Rebuilds the tree from nothing, so row pointers taken before the call are dead after it, and the
// selection is dropped.
void DwellListPage::reloadData()
{
    m_pList->clear();
    for (const CDwellStore::Item& item : CDwellStore::All(m_Texts.type)) {
        auto* row = new QTreeWidgetItem;
        // arg applies to the " (%1)" literal alone, so a name that itself contains %1 is left as
        // it is. An entry Hall with three member ids reads "Hall (3)".
        row->setText(0, item.m_strItemName +
                            QStringLiteral(" (%1)").arg(static_cast<int>(item.m_ItemList.size())));
        row->setData(0, Qt::UserRole, item.m_dwItemID);
        row->setData(0, Qt::TextAlignmentRole, kCentred);
        AddMemberRows(row, item);
        m_pList->addTopLevelItem(row);
    }
    m_pList->setCurrentItem(nullptr);
    // Qt signals a change of the current item only when it really changes, so the buttons are
    // reset here as well and not left to the slot.
    m_pChangeBtn->setEnabled(false);
    m_pDeleteBtn->setEnabled(false);
}

void DwellListPage::slot_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    // A row with a parent is a member, not an entry, and can be neither changed nor deleted from
    // this page.
    const bool entry = current != nullptr && current->parent() == nullptr;
    m_pChangeBtn->setEnabled(entry);
    m_pDeleteBtn->setEnabled(entry);
}

// Repeats the top-level test of slot_currentItemChanged, so the slots do not depend on the state
// of the buttons. Callers must treat 0 as no selection and not jump with it.
unsigned int DwellListPage::SelectedId() const
{
    const QTreeWidgetItem* current = m_pList->currentItem();
    if (current == nullptr || current->parent() != nullptr)
        return 0;
    return current->data(0, Qt::UserRole).toUInt();
}

void DwellListPage::slot_create()
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(m_Texts.createCmd, 0,
                                                            _tagFunc_Page_Jump_Param());
}

void DwellListPage::slot_change()
{
    if (const unsigned int id = SelectedId())
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(m_Texts.changeCmd, id,
                                                                _tagFunc_Page_Jump_Param());
}

void DwellListPage::slot_delete()
{
    if (const unsigned int id = SelectedId())
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(m_Texts.deleteCmd, id,
                                                                _tagFunc_Page_Jump_Param());
}

void DwellListPage::showEvent(QShowEvent* event)
{
    ModifyBodyViewBase::showEvent(event);
    reloadData();
}

void DwellListPage::resizeEvent(QResizeEvent* event)
{
    ModifyBodyViewBase::resizeEvent(event);
    // The frame encloses the strip and the list with a one-pixel border. With a body of 800 by
    // 600, w is 795 and h is 550: the strip fills rows 1 to 33, and the list starts at 35 with
    // height 514, ending one row above the frame's bottom edge.
    const int w = m_pBodyWidget->width() - 5;
    const int h = m_pBodyWidget->height() - 50;
    m_pFrame->setGeometry(0, 0, w, h);
    m_pStrip->setGeometry(1, 1, w - 2, 33);
    m_pList->setGeometry(1, 35, w - 2, h - 36);
}
