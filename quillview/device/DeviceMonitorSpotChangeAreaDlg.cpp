/*
 * Lets the user move one channel into another area picked from a combo box that holds the area
 * tree. SetExeParam remembers the channel, looks up its present area and fills the box through
 * reloadData; slot_Enter reads the picked row back and puts the change into the pack that Commit
 * hands it. Filling and reading share m_nNidRole, the item role that holds an area's id, and an id
 * of 0 means no area throughout.
 */
#include "DeviceMonitorSpotChangeAreaDlg.h"

#include "CAreaHelper.h"

#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/LinkButton.h"
#include "widgets/FormRow.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"

#include <QAbstractItemView>
#include <QStandardItemModel>

using UiText::Text;

namespace {

// Left edge and width of the label (0, 235), the box (245, 180) and the link (455, 200), then the
// row height of 26.
const FormRow::Columns kColumns = {0, 235, 245, 180, 455, 200, 26};

} // namespace

DeviceMonitorSpotChangeAreaDlg::DeviceMonitorSpotChangeAreaDlg(QWidget* parent)
    : TitleLineViewBase(parent, false)
    , m_nNidRole(Qt::UserRole + 2)
    , m_dwChannelID(0)
    , m_dwCurAreaID(0)
{
    setMainTitle(Text("IDCS_CHANGE_MP_AREA_S"));
    setChildTitle(Text("IDCS_CHAGE_SENSOR_AREA_ILLUSTRATE"));
    m_pAreaLabel = FormRow::Label("IDCS_SELECT_AREA", m_pBodyWidget);
    m_pAreaBox = new QluComboBoxTree(m_pBodyWidget);
    m_pAreaBox->setObjectName(QStringLiteral("areaBox"));
    m_pAddAreaLink = new LinkButton(Text("IDCS_ADD_NEW_AREA"), QString(), m_pBodyWidget);
    m_pAddAreaLink->setObjectName(QStringLiteral("addAreaLink"));
    m_pAddAreaLink->setLinkLook("child");
    m_pBodyWidget->setMinimumSize(800, 192);
    connect(m_pAddAreaLink, &LinkButton::sig_CMDIDSel, this, &DeviceMonitorSpotChangeAreaDlg::slot_addArea);
}

bool DeviceMonitorSpotChangeAreaDlg::SetExeParam(unsigned int channelId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(channelId, param);
    m_dwChannelID = channelId;
    // A channel in no area keeps nothing of the channel shown before.
    m_dwCurAreaID = 0;
    QString name = CAreaHelper::NodeFullName(channelId);
    CAreaHelper::FindInAreaTree(channelId, name, &m_dwCurAreaID);
    setMainTitle(Text("IDCS_CHANGE_MP_AREA_S").arg(name));
    reloadData();
    return true;
}

void DeviceMonitorSpotChangeAreaDlg::reloadData()
{
    QStandardItemModel* model = m_pAreaBox->model();
    // Clearing deletes the old items, so item pointers from an earlier fill must not be kept.
    model->clear();
    const QHash<unsigned int, QStandardItem*> items =
        CAreaHelper::AppendAreaItems(m_pAreaBox, m_nNidRole);
    // An id that is not in the hash, such as 0 for a channel in no area, gives a null pointer
    // here, and the first row is made current instead.
    const QStandardItem* chosen = items.value(m_dwCurAreaID);
    const QModelIndex current = chosen ? chosen->index() : QModelIndex();
    m_pAreaBox->setCurrentIndex(0);
    if (current.isValid())
        CAreaHelper::ChooseComboItem(m_pAreaBox, current);
    else
        m_pAreaBox->treeView()->setCurrentIndex(model->index(0, 0));
}

void DeviceMonitorSpotChangeAreaDlg::slot_addArea()
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(FUNC_PAGE_CMD_ID::CMDID_CREATE_AREA, 0,
                                                            _tagFunc_Page_Jump_Param());
}

void DeviceMonitorSpotChangeAreaDlg::slot_Enter()
{
    const QModelIndex index = m_pAreaBox->treeView()->currentIndex();
    // The id comes from the tree's index, since nested areas are not told apart by a row number
    // alone. With current area 5, picking 5 appends nothing, while picking 7 appends a move to 7.
    const unsigned int chosen = index.isValid() ? index.data(m_nNidRole).toUInt() : 0;
    // No area chosen, the same area, or the channel gone: nothing to store, the page goes back.
    Commit("IDCS_REMOVING_MONITOR_POINT", [&](CConfigPack& pack) {
        if (chosen != 0 && chosen != m_dwCurAreaID)
            TESSEL_ChangeAreaOfChannel(pack, m_dwChannelID, chosen);
        return true;
    });
}

void DeviceMonitorSpotChangeAreaDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    FormRow(m_pAreaLabel, m_pAreaBox, m_pAddAreaLink).Place(kColumns, 36);
    m_pOKBtn->setGeometry(530, 150 + 160, 90, 30);
    m_pCancelBtn->setGeometry(410, 150 + 160, 90, 30);
}
