/*
 * Shows a channel's PTZ presets in one of two layouts and carries the user's changes back to the
 * device. SetExeParam clears the page and asks for presets and cruises; InitialParamer picks the
 * layout from the reply and fills its list. Edits then live in the list rows, and WritePresets
 * copies them into the loaded document just before Save sends it. On an NVR the pending names of a
 * fixed list leave one at a time, each answer in slot_getCFgInfo starting the next. The layout
 * mode must be set before rows are written, because it decides which list is read.
 */
#include "DeviceMonitorSpotPTZPresetSetupDlg.h"

#include "CAppConfigCtrl.h"
#include "CChannelRequest.h"
#include "config/CAppHelper.h"
#include "device/MonitorSpotPTZAddPresetBox.h"
#include "live/CAppPTZCtrl.h"
#include "live/PTZConfigManageWnd.h"
#include "widgets/CheckBoxHeaderView.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"
#include "widgets/Vyre_MessageBox.h"

#include "CQluXMLParse.h"
#include "devicexml/CFG_CMD_DEFINE.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalBlocker>

using UiText::Text;

namespace {

const int kListX = 640;
const int kListWidth = 370;

// The row has no parent, so it belongs to the caller until addTopLevelItem hands it to a tree.
QTreeWidgetItem* NewRow(int columns)
{
    QTreeWidgetItem* item = new QTreeWidgetItem;
    for (int c = 0; c < columns; ++c)
        item->setTextAlignment(c, Qt::AlignHCenter | Qt::AlignVCenter);
    return item;
}

} // namespace

// Creates the widgets of both layouts except the fixed list, whose columns depend on the reply.
// The pointers set to null here matter: ResetParamer deletes m_pFixedList, and adjustPosition
// tests m_pPad and m_pFixedList, both before any reply has arrived.
DeviceMonitorSpotPTZPresetSetupDlg::DeviceMonitorSpotPTZPresetSetupDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_pPTZCtrl(CAppPTZCtrl::GetInstance()),
      m_pPad(nullptr), m_pFixedList(nullptr), m_pHeaderBox(nullptr), m_nLayoutMode(LAYOUT_NONE), m_nMaxCount(0),
      m_nNameLimit(VARIABLE_NAME_BYTES), m_bNameReadOnly(false), m_bSendingRenames(false), m_nRenameSent(0)
{
    m_pPad = new PTZConfigManageWnd(m_pBodyWidget);
    m_pPad->setObjectName(QStringLiteral("ptzPad"));
    m_pNewNameLabel = new QluLabel(Text("IDCS_DEVC_NEW_NAME"), m_pBodyWidget);
    m_pNameEdit = new QluLineEdit(m_pBodyWidget);
    m_pNameEdit->setObjectName(QStringLiteral("presetNameEdit"));
    m_pNameEdit->setMaxLength(VARIABLE_NAME_BYTES);
    m_pApplyName = new QluPushButton(Text("IDCS_DEVC_OK"), m_pBodyWidget);
    m_pApplyName->setObjectName(QStringLiteral("applyName"));
    m_pSavePosition = new QluPushButton(Text("IDCS_DEVC_SAVE_POSTION"), m_pBodyWidget);
    m_pSavePosition->setObjectName(QStringLiteral("savePosition"));

    m_pVariableList = new VistaTreeWidget(m_pBodyWidget);
    m_pVariableList->setObjectName(QStringLiteral("variablePresets"));
    m_pVariableList->setRootIsDecorated(false);
    m_pVariableList->setColumnCount(2);
    m_pVariableList->setHeaderLabels({Text("IDCS_DEVC_SERIAL_NUMBER"), Text("IDCS_DEVC_PRESET_POINT_NAME")});
    m_pVariableList->setColumnWidth(0, 110);
    m_pVariableList->setColumnWidth(1, 150);
    m_pVariableList->header()->setStretchLastSection(true);
    m_pAdd = new QluPushButton(Text("IDCS_DEVC_ADD"), m_pBodyWidget);
    m_pAdd->setObjectName(QStringLiteral("addPreset"));
    m_pRename = new QluPushButton(Text("IDCS_DEVC_CHANGE_NAME"), m_pBodyWidget);
    m_pRename->setObjectName(QStringLiteral("renamePreset"));
    m_pDelete = new QluPushButton(Text("IDCS_DEVC_DELETE"), m_pBodyWidget);
    m_pDelete->setObjectName(QStringLiteral("deletePreset"));

    connect(m_pApplyName, &QluPushButton::clicked, this, &DeviceMonitorSpotPTZPresetSetupDlg::slot_changeTreeItemText);
    connect(m_pSavePosition, &QluPushButton::clicked, this, &DeviceMonitorSpotPTZPresetSetupDlg::slot_savePosition);
    connect(m_pAdd, &QluPushButton::clicked, this, &DeviceMonitorSpotPTZPresetSetupDlg::slot_addPreset);
    connect(m_pRename, &QluPushButton::clicked, this, &DeviceMonitorSpotPTZPresetSetupDlg::slot_changePresetName);
    connect(m_pDelete, &QluPushButton::clicked, this, &DeviceMonitorSpotPTZPresetSetupDlg::slot_deletePreset);
    connect(m_pVariableList, &VistaTreeWidget::currentItemChanged, this,
            &DeviceMonitorSpotPTZPresetSetupDlg::slot_variablePresetCurrentitemClicked);

    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_DEVC_SET_MP_PRESET_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_PRESET_ILLUSTRATE"));
    // The body stays hidden until InitialParamer has chosen a layout, so controls of the wrong
    // layout are not seen.
    m_pBodyWidget->hide();
    ResetParamer();
    adjustPosition();
}

// ResetParamer has to come first because it zeroes the channel and device node ids. The pad gets
// its node only after the base class has taken the new parameters, since it is handed
// m_dwChannelNodeID.
bool DeviceMonitorSpotPTZPresetSetupDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    ResetParamer();
    SetChannelTitle("IDCS_DEVC_SET_MP_PRESET_S", node);
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(node, param);
    m_pBodyWidget->hide();
    m_pNameEdit->setEnabled(false);
    m_pPad->setNodeID(m_dwChannelNodeID);
    RequestChannel(CFG_CMD_DEFINE::HTTP_CMD_QUERY_CHL_PRESET_LIST, true, SetRequestParamer());
    return true;
}

// Cruises are requested along with the presets because initVariablePresetInfo needs their points
// to know which presets may not be deleted.
QString DeviceMonitorSpotPTZPresetSetupDlg::SetRequestParamer() const
{
    return CChannelRequest::Skeleton(m_dwChannelIndex, {QStringLiteral("ptz/presets"), QStringLiteral("ptz/cruises")});
}

void DeviceMonitorSpotPTZPresetSetupDlg::ResetParamer()
{
    delete m_pFixedList;
    m_pFixedList = nullptr;
    // The check box was created as a child of the fixed list's header, so it went with the list;
    // the pointer is only cleared here, and a second delete would free it twice.
    m_pHeaderBox = nullptr;
    m_pNameEdit->setEnabled(false);
    m_pRename->setEnabled(false);
    m_pDelete->setEnabled(false);
    m_pSavePosition->setEnabled(false);
    m_pApplyName->setEnabled(false);
    {
        // The blocker silences the tree's own signals only; its model still tells the view that
        // the rows are gone.
        const QSignalBlocker blocker(m_pVariableList);
        m_pVariableList->clear();
    }
    m_IndexMap.clear();
    m_UsedPresets.clear();
    m_RenamedFixed.clear();
    m_bSendingRenames = false;
    // With LAYOUT_NONE set, OK merely cancels until a new reply has been laid out.
    m_nLayoutMode = LAYOUT_NONE;
    m_nLeaveAfterSave = 1;
    m_dwChannelNodeID = 0;
    m_dwDeviceNodeID = 0;
}

// ---------------------------------------------------------------------------------------------
// Filling

bool DeviceMonitorSpotPTZPresetSetupDlg::InitialParamer()
{
    // Chooses the layout by fixed_count, fills it, and shows only the controls that belong to it.
    // The device's read-only flag for names is applied afterwards, because the setVisible calls
    // here would show the name controls again.
    XML_DEVICE_INFO::_PRESET_INFO_ info;
    m_XmlParse.GetPTZPresetInfoByChNum(static_cast<int>(m_dwChannelIndex), info);
    const bool fixed = info.fixed_count;
    if (fixed) {
        initFixedPresetInfo();
        m_nLayoutMode = LAYOUT_FIXED;
    } else {
        initVariablePresetInfo();
        m_nLayoutMode = LAYOUT_VARIABLE;
    }
    m_pVariableList->setVisible(!fixed);
    m_pAdd->setVisible(!fixed);
    m_pRename->setVisible(!fixed);
    m_pDelete->setVisible(!fixed);
    m_pNewNameLabel->setVisible(fixed);
    m_pNameEdit->setVisible(fixed);
    m_pSavePosition->setVisible(fixed);
    m_pApplyName->setVisible(fixed);
    if (!fixed)
        EnableVariableButtons();
    m_bNameReadOnly = info.namereadonly;
    ApplyNameReadOnly();
    adjustPosition();
    // The callback runs WritePresets, which selects its list by m_nLayoutMode and cuts names to
    // m_nNameLimit, so both must already hold the values of this reply.
    CountAsRead([this] { WritePresets(); });
    HiddenWaitWnd();
    m_pBodyWidget->show();
    return true;
}

// Hides the controls that change a name when the device does not allow it. It only narrows what
// InitialParamer showed: the controls of the other layout are left alone, and nothing happens
// before a layout is set.
void DeviceMonitorSpotPTZPresetSetupDlg::ApplyNameReadOnly()
{
    if (m_nLayoutMode == LAYOUT_FIXED) {
        m_pNewNameLabel->setVisible(!m_bNameReadOnly);
        m_pNameEdit->setVisible(!m_bNameReadOnly);
        m_pApplyName->setVisible(!m_bNameReadOnly);
    } else if (m_nLayoutMode == LAYOUT_VARIABLE) {
        m_pRename->setVisible(!m_bNameReadOnly);
    }
}

// Builds the fixed list anew from the reply. With no presets in the reply no list is created and
// m_pFixedList stays null after a reset, which is why its users test the pointer first.
void DeviceMonitorSpotPTZPresetSetupDlg::initFixedPresetInfo()
{
    XML_DEVICE_INFO::_PRESET_INFO_ info;
    m_XmlParse.GetPTZPresetInfoByChNum(static_cast<int>(m_dwChannelIndex), info);
    if (!info.presets.empty()) {
        // The first preset decides for the whole list: if its switch node is missing, there is no
        // enable column. The columns are then number 0 and name 1; otherwise enable 0, number 1
        // and name 2. The name is the last column either way, and NameColumn and WritePresets rely
        // on that.
        const bool twoColumns = info.presets.front().switch_text == QLatin1String(XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST);
        m_pFixedList = new VistaTreeWidget(m_pBodyWidget);
        m_pFixedList->setObjectName(QStringLiteral("fixedPresets"));
        m_pFixedList->setRootIsDecorated(false);
        QStringList headers;
        if (!twoColumns) {
            auto* header = new CheckBoxHeaderView(Qt::Horizontal, m_pFixedList);
            m_pFixedList->setHeader(header);
            m_pHeaderBox = new QluCheckBox(header);
            m_pHeaderBox->setObjectName(QStringLiteral("enableAll"));
            m_pHeaderBox->setChecked(true);
            header->setSectionWidget(0, m_pHeaderBox);
            header->show();
            headers << Text("IDCS_DEVC_ENABLE");
        }
        headers << Text("IDCS_DEVC_SERIAL_NUMBER") << Text("IDCS_DEVC_PRESET_POINT_NAME");
        m_pFixedList->setColumnCount(headers.size());
        m_pFixedList->setHeaderLabels(headers);
        int column = 0;
        if (!twoColumns)
            m_pFixedList->setColumnWidth(column++, 80);
        m_pFixedList->setColumnWidth(column++, 110);
        m_pFixedList->setColumnWidth(column, 150);
        m_pFixedList->header()->setStretchLastSection(true);
        const int numberColumn = twoColumns ? 0 : 1;
        int row = 1;
        for (const XML_DEVICE_INFO::_PRESET_ITEM_& preset : info.presets) {
            QTreeWidgetItem* item = NewRow(headers.size());
            // The number shown counts rows from 1, while the preset index in the row data is the
            // device's own. A preset with index 7 in the first row shows 1 but is addressed as 7.
            item->setText(numberColumn, QString::number(row++));
            item->setText(headers.size() - 1, preset.name);
            item->setData(0, Qt::UserRole, preset.index);
            if (!twoColumns)
                item->setCheckState(0, preset.switch_on ? Qt::Checked : Qt::Unchecked);
            m_pFixedList->addTopLevelItem(item);
        }
        // The signals are connected after the rows are in, so filling the list does not run the
        // slots that edit rows or set the header box.
        if (m_pHeaderBox)
            connect(m_pHeaderBox, &QluCheckBox::toggled, this,
                    &DeviceMonitorSpotPTZPresetSetupDlg::slot_changeHeaderCheckBoxState);
        connect(m_pFixedList, &VistaTreeWidget::currentItemChanged, this,
                &DeviceMonitorSpotPTZPresetSetupDlg::slot_changeTreeItem);
        connect(m_pFixedList, &VistaTreeWidget::itemChanged, this,
                &DeviceMonitorSpotPTZPresetSetupDlg::slot_fixedPresetItemChanged);
        connect(m_pFixedList, &VistaTreeWidget::itemDoubleClicked, this,
                &DeviceMonitorSpotPTZPresetSetupDlg::slot_fixedPresetDoubleClicked);
        m_pFixedList->show();
    }
    m_nNameLimit = info.name_max_len;
    // QLineEdit counts characters, not bytes, so this is only a first bound: with a limit of 32,
    // 32 characters of three bytes each make 96 bytes. The byte cut follows in
    // slot_changeTreeItemText and WritePresets. qMax keeps the field able to take input if the
    // device reports 0.
    m_pNameEdit->setMaxLength(qMax(1, m_nNameLimit));
    m_pNameEdit->clear();
    m_pNameEdit->setEnabled(false);
    m_pSavePosition->setEnabled(false);
    m_pApplyName->setEnabled(false);
}

// Refills the variable list, the set of indexes in use and the set of presets visited by cruises.
// All three are emptied first, so nothing of an earlier reply survives a second run.
void DeviceMonitorSpotPTZPresetSetupDlg::initVariablePresetInfo()
{
    XML_DEVICE_INFO::_PRESET_INFO_ info;
    m_XmlParse.GetPTZPresetInfoByChNum(static_cast<int>(m_dwChannelIndex), info);
    XML_DEVICE_INFO::_CRUISE_CONFIG_ cruises;
    m_XmlParse.GetPTZCruiseInfoByChNum(static_cast<int>(m_dwChannelIndex), cruises);
    m_UsedPresets.clear();
    // Several cruises may visit the same preset; the set keeps it once, and deletePreset only asks
    // whether it is there.
    for (const XML_DEVICE_INFO::_CRUISE_ITEM_& cruise : cruises.cruises)
        for (const XML_DEVICE_INFO::_CRUISE_POINT_ITEM_& point : cruise.points)
            m_UsedPresets.insert(point.preset_index);
    {
        const QSignalBlocker blocker(m_pVariableList);
        m_pVariableList->clear();
    }
    m_IndexMap.clear();
    for (const XML_DEVICE_INFO::_PRESET_ITEM_& preset : info.presets)
        AppendVariableRow(preset.index, preset.name);
    m_nMaxCount = info.max_count;
    m_nNameLimit = VARIABLE_NAME_BYTES;
    m_pNameEdit->setMaxLength(VARIABLE_NAME_BYTES);
}

// Adds one row at the end and records its preset index as taken, so slot_addPreset will not hand
// it out again. Rows from the reply and rows the user adds both come through here.
void DeviceMonitorSpotPTZPresetSetupDlg::AppendVariableRow(int presetIndex, const QString& name)
{
    const int number = m_pVariableList->topLevelItemCount() + 1;
    QTreeWidgetItem* item = NewRow(2);
    item->setText(0, QString::number(number));
    item->setText(1, name);
    item->setData(0, Qt::UserRole, presetIndex);
    // A change of the current row sends the camera to that preset, so signals are blocked while
    // the row goes in.
    const QSignalBlocker blocker(m_pVariableList);
    m_pVariableList->addTopLevelItem(item);
    m_IndexMap.insert(presetIndex, number);
}

void DeviceMonitorSpotPTZPresetSetupDlg::adjustPosition()
{
    // The base class places its widgets first; the positions given to the OK and Cancel buttons at
    // the end then win.
    DeviceMonitorSpotConfigBaseDlg::adjustPosition();
    if (!m_pPad)
        return;
    m_pPad->setGeometry(425, 10, PTZConfigManageWnd::WIDTH, PTZConfigManageWnd::HEIGHT);
    if (m_pFixedList)
        m_pFixedList->setGeometry(kListX, 10, kListWidth, 290);
    m_pVariableList->setGeometry(kListX, 10, kListWidth, 290);
    // The fixed layout's controls follow the width of the translated label. With a label 100
    // pixels wide, the name field covers 750 to 880, the apply button 895 to 965 and the position
    // button 980 to 1070, leaving 15 pixels between them.
    const int w = m_pNewNameLabel->fontMetrics().horizontalAdvance(m_pNewNameLabel->text());
    m_pNewNameLabel->setGeometry(kListX, 310, w, 26);
    m_pNameEdit->setGeometry(650 + w, 310, 130, 26);
    m_pApplyName->setGeometry(795 + w, 310, 70, 26);
    m_pSavePosition->setGeometry(880 + w, 310, 90, 26);
    m_pAdd->setGeometry(645, 305, 90, 32);
    m_pRename->setGeometry(765, 305, 90, 32);
    m_pDelete->setGeometry(915, 305, 90, 32);
    m_pOKBtn->setGeometry(890, 400, 90, 32);
    m_pCancelBtn->setGeometry(790, 400, 90, 32);
}

// ---------------------------------------------------------------------------------------------
// Rows

int DeviceMonitorSpotPTZPresetSetupDlg::RowPreset(const QTreeWidgetItem* item)
{
    // Column 0 holds the index in both layouts, whatever that column displays.
    return item->data(0, Qt::UserRole).toInt();
}

// Without a fixed list the answer is 1, the name column of the variable list.
int DeviceMonitorSpotPTZPresetSetupDlg::NameColumn() const
{
    return m_pFixedList ? m_pFixedList->columnCount() - 1 : 1;
}

int DeviceMonitorSpotPTZPresetSetupDlg::Speed() const
{
    return m_pPad->GetSpeed();
}

void DeviceMonitorSpotPTZPresetSetupDlg::EnableVariableButtons()
{
    const bool current = m_pVariableList->currentItem() != nullptr;
    m_pRename->setEnabled(current);
    m_pDelete->setEnabled(current);
}

// Copies the selected fixed row into the name field and enables the controls that act on it. With
// no current row the field is emptied and all of them are disabled.
void DeviceMonitorSpotPTZPresetSetupDlg::slot_changeTreeItem(QTreeWidgetItem* current)
{
    const bool row = current != nullptr;
    m_pNameEdit->setText(row ? current->text(NameColumn()) : QString());
    m_pNameEdit->setEnabled(row);
    m_pApplyName->setEnabled(row);
    m_pSavePosition->setEnabled(row);
    ApplyNameReadOnly();
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_changeTreeItemText()
{
    QString name = m_pNameEdit->text().trimmed();
    if (name.isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_PROMPT_PRESET_NAME_EMPTY"));
        return;
    }
    // The cut comes before the comparison, so text that differs from the row only beyond the limit
    // does not count as a rename.
    CAppHelper::StringCutBytesByUTF8(name, m_nNameLimit);
    QTreeWidgetItem* item = m_pFixedList ? m_pFixedList->currentItem() : nullptr;
    if (!item)
        return;
    // The old text is still in the row at this point; after setText the comparison could not find
    // a difference. The index is recorded on every device type, but only slot_Enter on an NVR
    // sends from this set.
    if (item->text(NameColumn()) != name)
        m_RenamedFixed.insert(RowPreset(item));
    item->setText(NameColumn(), name);
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_savePosition()
{
    QTreeWidgetItem* item = m_pFixedList ? m_pFixedList->currentItem() : nullptr;
    if (item)
        m_pPTZCtrl->PTZControlPresetSet(m_dwChannelNodeID, Speed(), static_cast<unsigned int>(RowPreset(item)));
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_fixedPresetDoubleClicked(QTreeWidgetItem* item, int)
{
    if (item)
        m_pPTZCtrl->PTZControlPresetGo(m_dwChannelNodeID, Speed(), static_cast<unsigned int>(RowPreset(item)));
}

// Copies the header box to every row. Each setCheckState that changes a row runs
// slot_fixedPresetItemChanged, which may reset the box midway, but the loop uses its own copy in
// "on". With three unchecked rows and the box switched on, the box goes off after the first and
// second row and on again after the third.
void DeviceMonitorSpotPTZPresetSetupDlg::slot_changeHeaderCheckBoxState(bool on)
{
    if (!m_pFixedList)
        return;
    for (int i = 0; i < m_pFixedList->topLevelItemCount(); ++i)
        m_pFixedList->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Keeps the header box checked exactly when all rows are checked. Changes outside column 0, such
// as a new name, are ignored.
void DeviceMonitorSpotPTZPresetSetupDlg::slot_fixedPresetItemChanged(QTreeWidgetItem* item, int column)
{
    if (!m_pFixedList || !m_pHeaderBox || column != 0 || item->data(0, Qt::CheckStateRole).isNull())
        return;
    int checked = 0;
    const int rows = m_pFixedList->topLevelItemCount();
    for (int i = 0; i < rows; ++i)
        if (m_pFixedList->topLevelItem(i)->checkState(0) == Qt::Checked)
            ++checked;
    // Without the blocker, unchecking one row would uncheck the header box, whose toggled signal
    // would then uncheck all the other rows.
    const QSignalBlocker blocker(m_pHeaderBox);
    m_pHeaderBox->setChecked(checked == rows);
}

// Runs for any change of the current row, by mouse or keyboard, and moves the camera at once. Code
// that changes the list itself must therefore block the tree's signals.
void DeviceMonitorSpotPTZPresetSetupDlg::slot_variablePresetCurrentitemClicked(QTreeWidgetItem* current,
                                                                               QTreeWidgetItem*)
{
    if (!current)
        return;
    m_pPTZCtrl->PTZControlPresetGo(m_dwChannelNodeID, Speed(), static_cast<unsigned int>(RowPreset(current)));
    EnableVariableButtons();
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_addPreset()
{
    if (m_pVariableList->topLevelItemCount() >= m_nMaxCount) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_IPC_MAX_PRESET_COUNT"));
        return;
    }
    DEVICE::MonitorSpotPTZAddPresetBox box(Text("IDCS_DEVC_ADD_PRESET"), nullptr);
    if (box.exec() != QDialog::Accepted)
        return;
    // Takes the lowest free index. There are fewer rows than m_nMaxCount here, so one of 0 to
    // m_nMaxCount - 1 must be free. With a maximum of 4 and indexes 0, 1 and 3 in use, the loop
    // stops at 2.
    int index = 0;
    while (index < m_nMaxCount && m_IndexMap.contains(index))
        ++index;
    // Read before the row is appended, so it is the new row's position counted from 0. This
    // position goes out as addIndex, whereas a rename names its preset by the preset index.
    const int row = m_pVariableList->topLevelItemCount();
    AppendVariableRow(index, box.getNewName());
    m_nLeaveAfterSave = 0;
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR) {
        const QDomElement root = m_XmlParse.GetRootEment();
        m_XmlParse.SetUrl(QString::fromLatin1(CFG_CMD_DEFINE::HTTP_CMD_CREATE_CHL_PRESET));
        m_XmlParse.AddAttribute(root, QStringLiteral("id"), QString::number(m_dwChannelIndex));
        m_XmlParse.AddAttribute(root, QStringLiteral("addIndex"), QString::number(row));
        Save();
    } else {
        // Stores the camera's present position under the new index right away; the name stays in
        // the list until OK sends it.
        m_pPTZCtrl->PTZControlPresetSet(m_dwChannelNodeID, Speed(), static_cast<unsigned int>(index));
    }
}

// Changes the name in the row and, on an NVR, sends the list at once with the preset's index on
// the root element. On other devices the new text waits in the row for OK.
void DeviceMonitorSpotPTZPresetSetupDlg::slot_changePresetName()
{
    QTreeWidgetItem* item = m_pVariableList->currentItem();
    if (!item) {
        Vyre_MessageBox::Warning(Text("IDCS_DEVC_PROMPT_SELECT_PRESET"));
        return;
    }
    DEVICE::MonitorSpotPTZAddPresetBox box(Text("IDCS_DEVC_CHANGE_PRESET_NAME"), nullptr);
    box.setName(item->text(1));
    if (box.exec() == QDialog::Accepted) {
        item->setText(1, box.getNewName());
        m_nLeaveAfterSave = 0;
        if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR) {
            m_XmlParse.SetUrl(QString::fromLatin1(CFG_CMD_DEFINE::HTTP_CMD_EDIT_CHL_PRESET));
            m_XmlParse.AddAttribute(m_XmlParse.GetRootEment(), QStringLiteral("index"),
                                    QString::number(RowPreset(item)));
            Save();
        }
    }
    EnableVariableButtons();
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_deletePreset()
{
    QTreeWidgetItem* item = m_pVariableList->currentItem();
    if (!item) {
        Vyre_MessageBox::Warning(Text("IDCS_DEVC_PROMPT_SELECT_PRESET"));
        return;
    }
    // The index and the name are read while the row still exists, because both are needed for the
    // document after the row has been deleted.
    const int preset = RowPreset(item);
    if (m_UsedPresets.count(preset)) {
        Vyre_MessageBox::Warning(Text("IDCS_DEVC_PRESET_IS_USED"));
        return;
    }
    const QString name = item->text(1);
    // Frees the index for the next add. From rows 1, 2, 3 with indexes 0, 1, 2, deleting the
    // second leaves rows 1, 2 with indexes 0, 2, and the next add takes index 1.
    m_IndexMap.remove(preset);
    {
        // Taking out the current row makes the tree choose a neighbour as current, which would
        // drive the camera there. Signals stay blocked until the current row has been set to none.
        const QSignalBlocker blocker(m_pVariableList);
        delete m_pVariableList->takeTopLevelItem(m_pVariableList->indexOfTopLevelItem(item));
        for (int p = 0; p < m_pVariableList->topLevelItemCount(); ++p)
            m_pVariableList->topLevelItem(p)->setText(0, QString::number(p + 1));
        m_pVariableList->setCurrentItem(nullptr);
    }
    EnableVariableButtons();
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR) {
        m_nLeaveAfterSave = 0;
        // This document is built on its own, so it goes straight to SaveConfig and not through
        // Save, which would write the remaining rows into the loaded reply.
        SaveConfig(m_dwDeviceNodeID, DeleteDocument(preset, name));
    }
}

// Builds a request whose condition holds the channel and a list with a single item. The item
// carries the name as text and the preset index as an attribute; the text is UTF-8 on the way in
// and out.
QString DeviceMonitorSpotPTZPresetSetupDlg::DeleteDocument(int presetIndex, const QString& name) const
{
    CQluXMLParse doc;
    const CQluXMLParse::ItemHandle root = doc.AddValue("device_config_info", "");
    doc.SetAttribute(root, "url", CFG_CMD_DEFINE::HTTP_CMD_DEL_CHL_PRESET);
    const CQluXMLParse::ItemHandle request = doc.AddElement(root, "request", "");
    doc.SetAttribute(request, "version", "1.0");
    doc.SetAttribute(request, "systemType", "Corvale");
    doc.SetAttribute(request, "clientType", "WEB");
    const CQluXMLParse::ItemHandle condition = doc.AddElement(request, "condition", "");
    doc.AddValue(condition, "chlId", static_cast<tuint32>(m_dwChannelIndex));
    const CQluXMLParse::ItemHandle list = doc.AddElement(condition, "presetIndexes", "");
    doc.SetAttribute(list, "type", "list");
    const CQluXMLParse::ItemHandle item = doc.AddElement(list, "item", name.toUtf8().toStdString());
    doc.SetAttribute_i32(item, "index", presetIndex);
    return QString::fromUtf8(doc.GetDoc().c_str());
}

// ---------------------------------------------------------------------------------------------
// Saving

void DeviceMonitorSpotPTZPresetSetupDlg::WritePresets()
{
    XML_DEVICE_INFO::_PRESET_INFO_ info;
    QTreeWidget* list = m_nLayoutMode == LAYOUT_FIXED ? m_pFixedList : m_pVariableList;
    // A fixed layout without presets has no list, so the loaded document is left as it is.
    if (!list)
        return;
    const int nameColumn = list->columnCount() - 1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        XML_DEVICE_INFO::_PRESET_ITEM_ preset;
        preset.index = RowPreset(row);
        preset.switch_on = m_nLayoutMode == LAYOUT_FIXED;
        preset.name = row->text(nameColumn).trimmed();
        // Names from the add and rename dialogs have not been cut by this page before, so the
        // limit is enforced here for every row.
        CAppHelper::StringCutBytesByUTF8(preset.name, m_nNameLimit);
        info.presets.push_back(preset);
    }
    m_XmlParse.SetPTZPresetInfoByChNum(static_cast<int>(m_dwChannelIndex), info);
}

// The rows must be in the document before SaveEdits runs, and callers set the URL and the root
// attributes before calling this.
void DeviceMonitorSpotPTZPresetSetupDlg::Save()
{
    WritePresets();
    SaveEdits();
}

// Sends the pending rename with the lowest preset index. With 2 and 5 pending, 2 goes first with
// m_nLeaveAfterSave 0; once it is stored, 5 goes with 1, as it is the last.
bool DeviceMonitorSpotPTZPresetSetupDlg::SendNextRename()
{
    if (m_RenamedFixed.empty())
        return false;
    // It stays among the renames to send until the device has stored it.
    m_nRenameSent = *m_RenamedFixed.begin();
    m_bSendingRenames = true;
    m_XmlParse.SetUrl(QString::fromLatin1(CFG_CMD_DEFINE::HTTP_CMD_EDIT_CHL_PRESET));
    m_XmlParse.AddAttribute(m_XmlParse.GetRootEment(), QStringLiteral("index"), QString::number(m_nRenameSent));
    m_nLeaveAfterSave = m_RenamedFixed.size() == 1 ? 1 : 0;
    Save();
    return true;
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_Enter()
{
    // Nothing was read: nothing to send.
    if (m_nLayoutMode == LAYOUT_NONE) {
        slot_Cancel();
        return;
    }
    // Holds for the plain save below; SendNextRename sets its own value for each rename it sends.
    m_nLeaveAfterSave = 1;
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR) {
        // Adds, renames and deletes went at once; names typed into a fixed list go now.
        if (m_nLayoutMode != LAYOUT_FIXED || !SendNextRename())
            slot_Cancel();
        return;
    }
    Save();
}

// Steps through the pending renames as save results arrive. While another one follows, the base
// class does not see the result; it gets the last success, any failure and every other event.
void DeviceMonitorSpotPTZPresetSetupDlg::slot_getCFgInfo(long dwParam, long lParam)
{
    if (m_bSendingRenames && (dwParam == CAppConfigCtrl::EVENT_SAVE_CONFIG_OK ||
                              dwParam == CAppConfigCtrl::EVENT_SAVE_CONFIG_FAIL)) {
        // Cleared before anything else, because SendNextRename sets it again if it sends another
        // rename.
        m_bSendingRenames = false;
        // A rename the device stored is done, and the next goes; one it refused is sent again
        // with the next OK.
        if (dwParam == CAppConfigCtrl::EVENT_SAVE_CONFIG_OK) {
            // Erases by the number that was sent and not the first entry: a row with a lower index
            // may have been renamed while the answer was on its way.
            m_RenamedFixed.erase(m_nRenameSent);
            if (SendNextRename())
                return;
        }
    }
    DeviceMonitorSpotConfigBaseDlg::slot_getCFgInfo(dwParam, lParam);
}

// With the flag cleared, the result of a later save is not mistaken for the answer to this rename.
void DeviceMonitorSpotPTZPresetSetupDlg::SaveEndedWithoutAnswer()
{
    // The rename stays to be sent again.
    m_bSendingRenames = false;
}
