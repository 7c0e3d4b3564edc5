#include "AddAreaDlg.h"

#include "CAreaHelper.h"

#include "funcpage/CFunPageShortcutManager.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QAbstractItemView>
#include <QHash>
#include <QStandardItemModel>

namespace {

QString Text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

} // namespace

AddAreaDlg::AddAreaDlg(QWidget* parent)
    : TitleLineViewBase(parent, false)
    , m_dwParentID(0)
{
    setMainTitle(Text("IDCS_ADD_AREA"));
    setChildTitle(Text("IDCS_ADD_AREA_ILLUSTRATE"));
    m_pParentLabel = new QluLabel(Text("IDCS_PARENT_AREA"), m_pBodyWidget);
    m_pParentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pParentBox = new QluComboBoxTree(m_pBodyWidget);
    m_pParentBox->setObjectName(QStringLiteral("parentAreaBox"));
    m_pNameLabel = new QluLabel(Text("IDCS_AREA_NAME"), m_pBodyWidget);
    m_pNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pNameEdit = new QluLineEdit(m_pBodyWidget);
    m_pNameEdit->setObjectName(QStringLiteral("areaNameEdit"));
    m_pNameHint = new QluLabel(Text("IDCS_NAME_INFO"), m_pBodyWidget);
    m_pNameHint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pBodyWidget->setMinimumSize(800, 152);
}

bool AddAreaDlg::SetExeParam(unsigned int parentId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(parentId, param);
    m_dwParentID = parentId;
    m_pNameEdit->clear();
    return true;
}

void AddAreaDlg::showEvent(QShowEvent* event)
{
    QStandardItemModel* model = m_pParentBox->model();
    model->clear();
    auto* none = new QStandardItem(QString());
    none->setData(0u, AREA_ID_ROLE);
    model->appendRow(none);
    QHash<unsigned int, QStandardItem*> items;
    {
        const QIcon home(QStringLiteral(":/skin/home.png"));
        CAreaTreeNLRIterator nodes;
        while (nodes.HasNext()) {
            const CLocalNode* node = nodes.GetNext();
            if (!node->IsArea())
                continue;
            char name[64] = {};
            node->GetNodeName(name, sizeof(name));
            auto* item = new QStandardItem(home, QString::fromUtf8(name));
            item->setData(node->GetNodeID(), AREA_ID_ROLE);
            if (QStandardItem* parent = items.value(node->GetAreaParentNodeID()))
                parent->appendRow(item);
            else
                model->appendRow(item);
            items.insert(node->GetNodeID(), item);
        }
    }
    m_pParentBox->setCurrentIndex(0);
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
    CreateConfigPack();
    if (TESSEL_CreateArea(*GetConfigPack(), parentID, name.toUtf8().constData()) == 0) {
        // The chosen parent went away meanwhile: nothing to store.
        ReleaseConfigPack();
        CFunPageShortcutManager::GetInstance()->RollbackGroup(GetRollbackGroup());
        return;
    }
    ShowWaitWnd(Text("IDCS_SAVING_DATA"));
    SaveConfig();
}

void AddAreaDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_pParentLabel->setGeometry(0, 26, 210, 26);
    m_pParentBox->setGeometry(220, 26, 200, 26);
    m_pNameLabel->setGeometry(0, 66, 210, 26);
    m_pNameEdit->setGeometry(220, 66, 200, 26);
    m_pNameHint->setGeometry(430, 66, 200, 26);
    m_pOKBtn->setGeometry(570, 150 + 120, 90, 30);
    m_pCancelBtn->setGeometry(430, 150 + 120, 90, 30);
}
