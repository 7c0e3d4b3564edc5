/*
 * Collects a parent area and a name and creates the area through Commit. SetExeParam stores the
 * requested parent, showEvent rebuilds the list and selects that parent, and hideEvent writes the
 * current choice back to m_dwParentID for the next show. While the page is open the combo box, not
 * that member, holds the valid choice, and slot_Enter reads it there. Id 0 stands for the top
 * level throughout.
 */
#include "AddAreaDlg.h"

#include "CAreaHelper.h"

#include "widgets/FormRow.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"

#include <QAbstractItemView>
#include <QHash>
#include <QStandardItemModel>

using UiText::Text;

namespace {

const FormRow::Columns kColumns = {0, 210, 220, 200, 430, 200, 26};

} // namespace

AddAreaDlg::AddAreaDlg(QWidget* parent)
    : TitleLineViewBase(parent, false)
    , m_dwParentID(0)
{
    setMainTitle(Text("IDCS_ADD_AREA"));
    setChildTitle(Text("IDCS_ADD_AREA_ILLUSTRATE"));
    m_pParentLabel = FormRow::Label("IDCS_PARENT_AREA", m_pBodyWidget);
    m_pParentBox = new QluComboBoxTree(m_pBodyWidget);
    m_pParentBox->setObjectName(QStringLiteral("parentAreaBox"));
    m_pNameLabel = FormRow::Label("IDCS_AREA_NAME", m_pBodyWidget);
    m_pNameEdit = new QluLineEdit(m_pBodyWidget);
    m_pNameEdit->setObjectName(QStringLiteral("areaNameEdit"));
    m_pNameEdit->setMaxBytes(CAreaHelper::AREA_NAME_BYTES);
    m_pNameHint = FormRow::Hint("IDCS_NAME_INFO", m_pBodyWidget);
    m_pBodyWidget->setMinimumSize(800, 152);
}

bool AddAreaDlg::SetExeParam(unsigned int parentId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(parentId, param);
    // Takes effect at the next showEvent, which looks the id up among the rebuilt items.
    m_dwParentID = parentId;
    m_pNameEdit->clear();
    return true;
}

void AddAreaDlg::showEvent(QShowEvent* event)
{
    QStandardItemModel* model = m_pParentBox->model();
    model->clear();
    // The empty row goes in first with id 0, so index 0 is the top-level choice when no parent is
    // found.
    auto* none = new QStandardItem(QString());
    none->setData(0u, AREA_ID_ROLE);
    model->appendRow(none);
    const QHash<unsigned int, QStandardItem*> items =
        CAreaHelper::AppendAreaItems(m_pParentBox, AREA_ID_ROLE);
    m_pParentBox->setCurrentIndex(0);
    // value() gives null for an id that is not in the list, such as an area deleted since the last
    // show, and the empty row is then selected. The tree's current index is set in that branch
    // because hideEvent reads the choice from the tree.
    if (QStandardItem* chosen = items.value(m_dwParentID))
        CAreaHelper::ChooseComboItem(m_pParentBox, chosen->index());
    else
        m_pParentBox->treeView()->setCurrentIndex(model->index(0, 0));
    m_pParentBox->setEnabled(model->rowCount() > 0);
    m_pNameEdit->setFocus();
    TitleLineViewBase::showEvent(event);
}

void AddAreaDlg::hideEvent(QHideEvent* event)
{
    // An invalid index keeps the earlier parent instead of turning it into 0.
    const QModelIndex index = m_pParentBox->treeView()->currentIndex();
    if (index.isValid())
        m_dwParentID = index.data(AREA_ID_ROLE).toUInt();
    TitleLineViewBase::hideEvent(event);
}

void AddAreaDlg::slot_Enter()
{
    QString name = m_pNameEdit->text();
    if (!CAreaHelper::AcceptAreaName(name, this, m_pNameEdit))
        return;
    const QStandardItem* parent = m_pParentBox->currentItem();
    const unsigned int parentID = parent ? parent->data(AREA_ID_ROLE).toUInt() : 0;
    const QByteArray utf8 = name.toUtf8();
    // The lambda uses parentID and utf8 by reference, so it has to run before slot_Enter returns.
    Commit("IDCS_SAVING_DATA", [&](CConfigPack& pack) {
        // Id 0 is the failure value; another id counts as created and ends the save step with
        // success.
        if (TESSEL_CreateArea(pack, parentID, utf8.constData()) != 0)
            return true;
        // A parent gone meanwhile appends nothing: the page goes back. With the parent there,
        // no node id could be had (its file damaged or not writable): said, the name kept.
        if (parentID != 0) {
            COneNodeIterator parentNode(parentID);
            if (!parentNode.GetNode() || !parentNode.GetNode()->IsArea())
                return true;
        }
        Vyre_MessageBox::Error(Text("IDCS_DEVC_SAVE_DATA_FAIL"), this);
        return false;
    });
}

void AddAreaDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    FormRow(m_pParentLabel, m_pParentBox).Place(kColumns, 26);
    FormRow(m_pNameLabel, m_pNameEdit, m_pNameHint).Place(kColumns, 66);
    m_pOKBtn->setGeometry(570, 150 + 120, 90, 30);
    m_pCancelBtn->setGeometry(430, 150 + 120, 90, 30);
}
