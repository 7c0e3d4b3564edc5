/*
 * Edits the name and the points of a cruise, with the list rows as the working copy. InitialInfo
 * fills the rows; adding, modifying and deleting change only them, and slot_Enter reads them back
 * into the kept points before it accepts. A cancelled dialog therefore still holds the points it
 * was given. The presets, the speed and dwell-time choices and the largest number of points have
 * to be set before a point is added, as the point dialog is fed from them.
 */
#include "MonitorSpotPTZCruiseAddDlg.h"

#include "LiveListWidget.h"

#include "CAppHelper.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <Lexa.h>

#include <QFontMetrics>

namespace {

// The order must match the header labels set in the constructor.
enum Column { COL_NUMBER, COL_NAME, COL_SPEED, COL_TIME };

} // namespace

// Until the caller sets the limits, the speed range 0 to -1 is empty and offers no speed, and the
// maximum of 0 points makes slot_addPreset refuse every point.
MonitorSpotPTZCruiseAddDlg::MonitorSpotPTZCruiseAddDlg(const QString& title, QWidget* parent)
    : CustomDialog(parent), m_iMaxPresetNum(0), m_iMinSpeed(0), m_iMaxSpeed(-1)
{
    setTitle(title);
    const QString nameText = LANGUAGE_SRC_GetResourceString("IDCS_DEVC_CRUISE_LINE_NAME");
    auto* nameCaption = new QluLabel(nameText, this);
    // The caption's width depends on the language, so the name field is placed after the measured
    // text: a width of 100 ends the caption at 125 and starts the field at 145.
    const int w = QFontMetrics(nameCaption->font()).horizontalAdvance(nameText);
    nameCaption->setGeometry(25, 50, w, 30);
    m_pName = new QluLineEdit(this);
    m_pName->setObjectName(QStringLiteral("cruiseName"));
    m_pName->setMaxLength(NAME_LENGTH);
    m_pName->setGeometry(w + 45, 50, 130, 26);

    auto* listCaption =
        new QluLabel(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_PRESET_POINT_LIST"), this);
    listCaption->setGeometry(25, 90, WIDTH - 25, 30);
    m_pList = new LiveListWidget(this);
    m_pList->setObjectName(QStringLiteral("cruisePoints"));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setHeaderLabels(QStringList()
                             << LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SERIAL_NUMBER")
                             << LANGUAGE_SRC_GetResourceString("IDCS_DEVC_PRESET_POINT_NAME")
                             << LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SPEED")
                             << LANGUAGE_SRC_GetResourceString("IDCS_DEVC_TIME"));
    m_pList->setGeometry(25, 125, 470, 205);
    connect(m_pList, &QTreeWidget::itemClicked, this, &MonitorSpotPTZCruiseAddDlg::slot_itemClicked);

    m_pModify = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_MODIFY"), this);
    m_pModify->setObjectName(QStringLiteral("modifyPoint"));
    m_pModify->setGeometry(25, 340, 75, 28);
    m_pDelete = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_DELETE"), this);
    m_pDelete->setObjectName(QStringLiteral("deletePoint"));
    m_pDelete->setGeometry(105, 340, 75, 28);
    const QString addText = LANGUAGE_SRC_GetResourceString("IDCS_DEVC_ADD_PRESET");
    m_pAdd = new QluPushButton(addText, this);
    m_pAdd->setObjectName(QStringLiteral("addPoint"));
    m_pAdd->setGeometry(185, 340, QFontMetrics(m_pAdd->font()).horizontalAdvance(addText) + 20, 28);
    // Modify and Delete stay off until a row is clicked, since both act on the current row.
    SetEditEnabled(false);

    auto* ok = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(415, 390, 90, 32);
    ok->setDefault(true);
    auto* cancel = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setGeometry(295, 390, 90, 32);

    connect(m_pAdd, &QluPushButton::clicked, this, &MonitorSpotPTZCruiseAddDlg::slot_addPreset);
    connect(m_pModify, &QluPushButton::clicked, this,
            &MonitorSpotPTZCruiseAddDlg::slot_modifyPreset);
    connect(m_pDelete, &QluPushButton::clicked, this,
            &MonitorSpotPTZCruiseAddDlg::slot_deletePreset);
    connect(ok, &QluPushButton::clicked, this, &MonitorSpotPTZCruiseAddDlg::slot_Enter);
    connect(cancel, &QluPushButton::clicked, this, &MonitorSpotPTZCruiseAddDlg::slot_cancel);
    resize(WIDTH, HEIGHT);
}

void MonitorSpotPTZCruiseAddDlg::SetNameReadOnly(bool readOnly)
{
    m_pName->setReadOnly(readOnly);
}

void MonitorSpotPTZCruiseAddDlg::SetCruiseName(QString name)
{
    m_pName->setText(name);
}

void MonitorSpotPTZCruiseAddDlg::SetDwellTimeSpeedInfo(
    std::list<XML_DEVICE_INFO::_ID_VALUE_>& times, int minSpeed, int maxSpeed)
{
    m_DwellTimes = times;
    m_iMinSpeed = minSpeed;
    m_iMaxSpeed = maxSpeed;
}

// Replaces both the kept points and the rows, so it can be called again on the same dialog. A
// point whose preset is gone keeps its index and shows an empty name.
void MonitorSpotPTZCruiseAddDlg::InitialInfo(std::list<XML_DEVICE_INFO::_PRESET_ITEM_> presets,
                                             std::list<_CRUISE_PRESET_POINT_>& points)
{
    m_Presets = presets;
    m_Points = points;
    m_pList->clear();
    for (const _CRUISE_PRESET_POINT_& point : m_Points) {
        // The row names the preset as the channel has it now, not as the point remembers it.
        _CRUISE_PRESET_POINT_ shown = point;
        shown.strPresetName = PresetName(point.iPresetIndex);
        AppendRow(shown);
    }
    SetEditEnabled(false);
}

void MonitorSpotPTZCruiseAddDlg::GetCurisePresetInfo(QString& name,
                                                     std::list<_CRUISE_PRESET_POINT_>& points)
{
    name = m_strName;
    points = m_Points;
}

QString MonitorSpotPTZCruiseAddDlg::PresetName(int index) const
{
    for (const XML_DEVICE_INFO::_PRESET_ITEM_& preset : m_Presets)
        if (preset.index == index)
            return preset.name;
    return QString();
}

// The preset's index sits in the user data of the number column, apart from the visible row
// number, so renumbering the rows leaves it alone. The other values are kept as the cell texts.
void MonitorSpotPTZCruiseAddDlg::SetRow(QTreeWidgetItem* item, const _CRUISE_PRESET_POINT_& point)
{
    item->setData(COL_NUMBER, Qt::UserRole, point.iPresetIndex);
    item->setText(COL_NAME, point.strPresetName);
    item->setText(COL_SPEED, QString::number(point.iSpeed));
    item->setText(COL_TIME, QString::number(point.iDwellTime));
}

// The reverse of SetRow: speed and dwell time are parsed back from the texts, so those cells must
// hold plain numbers, without a unit.
_CRUISE_PRESET_POINT_ MonitorSpotPTZCruiseAddDlg::RowPoint(const QTreeWidgetItem* item) const
{
    _CRUISE_PRESET_POINT_ point;
    point.iPresetIndex = item->data(COL_NUMBER, Qt::UserRole).toInt();
    point.strPresetName = item->text(COL_NAME);
    point.iSpeed = item->text(COL_SPEED).toInt();
    point.iDwellTime = item->text(COL_TIME).toInt();
    return point;
}

// The row number is the count before the append plus one: with three rows in the list the new one
// gets 4. SetRow then fills the empty columns.
void MonitorSpotPTZCruiseAddDlg::AppendRow(const _CRUISE_PRESET_POINT_& point)
{
    QTreeWidgetItem* item = m_pList->appendRow(
        QStringList() << QString::number(m_pList->topLevelItemCount() + 1) << QString()
                      << QString() << QString());
    SetRow(item, point);
}

// Builds a new dialog for each call. The point is written only after an accept, so a cancel leaves
// the caller's value as it was.
bool MonitorSpotPTZCruiseAddDlg::ChoosePoint(_CRUISE_PRESET_POINT_& point, bool preselect)
{
    MonitorSpotPTZSelectPresetDlg dialog;
    // The choices go in before the preselection, which searches them for the point's values.
    dialog.SetPresetInfo(m_Presets);
    dialog.SetDwellTimeSpeedInfo(m_DwellTimes, m_iMinSpeed, m_iMaxSpeed);
    if (preselect)
        dialog.SetCurPresetInfo(point);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    point = dialog.m_CurPresetInfo;
    return true;
}

void MonitorSpotPTZCruiseAddDlg::SetEditEnabled(bool enabled)
{
    m_pModify->setEnabled(enabled);
    m_pDelete->setEnabled(enabled);
}

void MonitorSpotPTZCruiseAddDlg::slot_addPreset()
{
    // Checked before the point dialog opens, so the user does not choose a point that would then
    // be refused. With a maximum of 8, the eighth point is still taken and the ninth is not.
    if (m_pList->topLevelItemCount() >= m_iMaxPresetNum) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_PRESET_MAX_NUM")
                                   .replace(QLatin1String("%1"), QString::number(m_iMaxPresetNum)),
                               this);
        return;
    }
    _CRUISE_PRESET_POINT_ point;
    if (ChoosePoint(point, false))
        AppendRow(point);
}

void MonitorSpotPTZCruiseAddDlg::slot_modifyPreset()
{
    QTreeWidgetItem* item = m_pList->currentItem();
    if (!item)
        return;
    // The row's own values are the starting choice; the row keeps its place and number, as SetRow
    // does not touch the number's text.
    _CRUISE_PRESET_POINT_ point = RowPoint(item);
    if (ChoosePoint(point, true))
        SetRow(item, point);
}

void MonitorSpotPTZCruiseAddDlg::slot_deletePreset()
{
    QTreeWidgetItem* item = m_pList->currentItem();
    if (!item)
        return;
    // Deleting the item also takes it out of the tree, so the loop below counts only the rows that
    // are left. After the second of three rows goes, the old third becomes 2.
    delete item;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        m_pList->topLevelItem(i)->setText(COL_NUMBER, QString::number(i + 1));
    // The tree may make a neighbouring row current after the delete. Clearing it keeps a second
    // click from hitting a row the user did not pick, and matches the disabled buttons.
    m_pList->setCurrentItem(nullptr);
    m_pList->clearSelection();
    SetEditEnabled(false);
}

void MonitorSpotPTZCruiseAddDlg::slot_itemClicked(QTreeWidgetItem* item, int)
{
    SetEditEnabled(item != nullptr);
}

// An empty name, or one of spaces only, shows an error and leaves the dialog open with nothing
// stored.
void MonitorSpotPTZCruiseAddDlg::slot_Enter()
{
    QString name = m_pName->text().trimmed();
    if (name.isEmpty()) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_PROMPT_CRUISE_NAME_EMPTY"),
                               this);
        return;
    }
    // The field limits characters, but the kept name is limited in UTF-8 bytes: 20 characters of
    // three bytes each pass the field, yet make 60 bytes, over the 32 allowed.
    CAppHelper::StringCutBytesByUTF8(name, NAME_LENGTH);
    m_strName = name;
    // The points are rebuilt from the rows from top to bottom, so the list order becomes the
    // cruise order.
    m_Points.clear();
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        m_Points.push_back(RowPoint(m_pList->topLevelItem(i)));
    accept();
}

void MonitorSpotPTZCruiseAddDlg::slot_cancel()
{
    reject();
}
