/*
 * Moves one alarm input into another area picked from a tree of areas. SetExeParam checks the
 * sensor, takes its present parent as the chosen area and fills the picker; slot_Enter reads the
 * picker and commits a move when the choice differs from the parent. m_dwChosenArea carries the
 * choice across refills: hideEvent saves it, and showEvent rebuilds the picker and selects it
 * again. It has to be set before LoadAreaInfo runs, because that method reads it to decide which
 * row becomes current.
 */
#include "AMMChangeAreaOfSensorDlg.h"

#include "device/CAreaHelper.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/LinkButton.h"
#include "widgets/FormRow.h"
#include "widgets/QluComboBoxTree.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"

#include <QAbstractItemView>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QTimer>

using UiText::Text;

namespace {

const FormRow::Columns kColumns = {0, 295, 305, 200, 515, 300, 26, 30, -4};

// The area the sensor reports as its parent; false when the node is no sensor of the tree.
bool SensorParent(unsigned int sensorId, unsigned int& parent, QString* fullName = nullptr)
{
    COneNodeIterator it(sensorId);
    const CLocalNode* node = it.GetNode();
    if (node == nullptr || !node->IsAlarmIn())
        return false;
    parent = node->GetAreaParentNodeID();
    if (fullName)
        *fullName = CAreaHelper::NodeText(node, true);
    return true;
}

} // namespace

AMMChangeAreaOfSensorDlg::AMMChangeAreaOfSensorDlg(QWidget* parent)
    : TitleLineViewBase(parent, false)
    , m_dwSensorID(0)
    , m_dwChosenArea(0)
{
    setMainTitle(Text("IDCS_CHAGE_SENSOR_AREA"));
    setChildTitle(Text("IDCS_CHAGE_SENSOR_AREA_ILLUSTRATE"));
    m_pAreaLabel = FormRow::Label("IDCS_SELECT_AREA", m_pBodyWidget);
    m_pAreaBox = new QluComboBoxTree(m_pBodyWidget);
    m_pAreaBox->setObjectName(QStringLiteral("sensorAreaBox"));
    m_pAddAreaLink = new LinkButton(Text("IDCS_ADD_NEW_AREA"), QString(), m_pBodyWidget);
    m_pAddAreaLink->setObjectName(QStringLiteral("addAreaLink"));
    m_pAddAreaLink->setLinkLook("child");
    m_pBodyWidget->setMinimumSize(800, 177);
    connect(m_pAddAreaLink, &LinkButton::sig_CMDIDSel, this, &AMMChangeAreaOfSensorDlg::slot_createNewArea);
    LoadAreaInfo();
}

bool AMMChangeAreaOfSensorDlg::SetExeParam(unsigned int sensorId, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(sensorId, param);
    m_dwSensorID = sensorId;
    QString name;
    unsigned int parent = 0;
    if (!SensorParent(sensorId, parent, &name)) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_SENSOR_NOT_EXIST"), this);
        // Queued: the registry shows this page once SetExeParam returns.
        QTimer::singleShot(0, this, &AMMChangeAreaOfSensorDlg::slot_Cancel);
        return true;
    }
    setMainTitle(Text("IDCS_CHANGE_SENSOR_AREA_S").arg(name));
    // A sensor outside every area reports its device, which the picker does not hold.
    m_dwChosenArea = parent;
    LoadAreaInfo();
    return true;
}

// Rebuilds the whole picker, so a selection survives only if m_dwChosenArea was set beforehand.
// The hash leads from an area id to its new item; an id it does not hold (0 from the constructor,
// or a device id) yields null, and the first top-level row is selected instead.
void AMMChangeAreaOfSensorDlg::LoadAreaInfo()
{
    m_pAreaBox->model()->clear();
    const QHash<unsigned int, QStandardItem*> items =
        CAreaHelper::AppendAreaItems(m_pAreaBox, AREA_ID_ROLE);
    if (const QStandardItem* chosen = items.value(m_dwChosenArea))
        m_pAreaBox->selectIndex(chosen->index());
    else if (m_pAreaBox->model()->rowCount() > 0)
        m_pAreaBox->selectIndex(m_pAreaBox->model()->index(0, 0));
}

// Gives 0 when no row is current, which slot_Enter treats as nothing to move.
unsigned int AMMChangeAreaOfSensorDlg::CurrentAreaID() const
{
    const QModelIndex index = m_pAreaBox->treeView()->currentIndex();
    return index.isValid() ? index.data(AREA_ID_ROLE).toUInt() : 0;
}

void AMMChangeAreaOfSensorDlg::slot_createNewArea()
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(FUNC_PAGE_CMD_ID::CMDID_CREATE_AREA, 0,
                                                            _tagFunc_Page_Jump_Param());
}

void AMMChangeAreaOfSensorDlg::slot_Enter()
{
    unsigned int parent = 0;
    // The parent is looked up again at this point, so the comparison below uses the sensor's
    // present area and not the one it had when the page opened.
    if (!SensorParent(m_dwSensorID, parent))
        return;
    const unsigned int chosen = CurrentAreaID();
    // With the sensor in area 7, choosing 7 ends in the base handler without a move, while
    // choosing 9 goes on to Commit. A sensor outside every area has the first area preselected,
    // which differs from its device id, so OK moves it there.
    if (chosen == 0 || chosen == parent) {
        TitleLineViewBase::slot_Enter();
        return;
    }
    Commit("IDCS_SAVING_DATA", [&](CConfigPack& pack) {
        TESSEL_ChangeAreaOfSensor(pack, m_dwSensorID, chosen);
        return true;
    });
}

void AMMChangeAreaOfSensorDlg::showEvent(QShowEvent* event)
{
    LoadAreaInfo();
    TitleLineViewBase::showEvent(event);
}

void AMMChangeAreaOfSensorDlg::hideEvent(QHideEvent* event)
{
    // Must be saved here because the next showEvent clears the model. If area 9 is picked and the
    // link opens the create page, 9 is stored now and selected again on return.
    m_dwChosenArea = CurrentAreaID();
    TitleLineViewBase::hideEvent(event);
}

void AMMChangeAreaOfSensorDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    FormRow(m_pAreaLabel, m_pAreaBox, m_pAddAreaLink).Place(kColumns, 65);
    m_pOKBtn->setGeometry(640, 150 + 145, 90, 32);
    m_pCancelBtn->setGeometry(510, 150 + 145, 90, 32);
}
