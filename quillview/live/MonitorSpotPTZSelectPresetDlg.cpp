/*
 * Offers three combo boxes for the preset, the dwell time and the speed of a cruise point, each
 * item carrying its number as data next to the text shown. The caller fills the choices first, may
 * then preselect an existing point, and runs the dialog; slot_Enter copies the chosen data into
 * m_CurPresetInfo.
 */
#include "MonitorSpotPTZSelectPresetDlg.h"

#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"

#include <Lexa.h>

namespace {

// A value that is not among the items leaves the box on its present row, so an outdated preset or
// speed does not empty the choice.
void SelectData(QComboBox* box, int data)
{
    const int row = box->findData(data);
    if (row >= 0)
        box->setCurrentIndex(row);
}

} // namespace

MonitorSpotPTZSelectPresetDlg::MonitorSpotPTZSelectPresetDlg(QWidget* parent)
    : CustomDialog(parent)
{
    setTitle(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SELECT_PRESET_POINT"));
    const char* captions[] = {"IDCS_DEVC_PRESET_POINT", "IDCS_DEVC_TIME", "IDCS_DEVC_SPEED"};
    const char* names[] = {"presetChoice", "dwellTimeChoice", "speedChoice"};
    QluComboBox* boxes[3];
    // Captions, object names and boxes share one index, and the boxes are handed to the members in
    // the same order. The rows are 45 apart: the third stands at 75 + 90 = 165.
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QluLabel(LANGUAGE_SRC_GetResourceString(captions[i]), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(0, 75 + 45 * i, 120, 30);
        boxes[i] = new QluComboBox(this);
        boxes[i]->setObjectName(QLatin1String(names[i]));
        boxes[i]->setGeometry(135, 75 + 45 * i, 150, 26);
    }
    m_pPreset = boxes[0];
    m_pDwellTime = boxes[1];
    m_pSpeed = boxes[2];

    auto* ok = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(270, 220, 90, 32);
    ok->setDefault(true);
    auto* cancel = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setGeometry(160, 220, 90, 32);
    connect(ok, &QluPushButton::clicked, this, &MonitorSpotPTZSelectPresetDlg::slot_Enter);
    connect(cancel, &QluPushButton::clicked, this, &MonitorSpotPTZSelectPresetDlg::slot_cancel);
    resize(WIDTH, HEIGHT);
}

void MonitorSpotPTZSelectPresetDlg::SetPresetInfo(
    const std::list<XML_DEVICE_INFO::_PRESET_ITEM_>& presets)
{
    m_pPreset->clear();
    for (const XML_DEVICE_INFO::_PRESET_ITEM_& preset : presets)
        m_pPreset->addItem(preset.name, preset.index);
}

void MonitorSpotPTZSelectPresetDlg::SetDwellTimeSpeedInfo(
    const std::list<XML_DEVICE_INFO::_ID_VALUE_>& times, int minSpeed, int maxSpeed)
{
    m_pDwellTime->clear();
    const QString second = LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SECOND_INFO");
    // Works on a copy of the text, because replace changes the string in place and the next item
    // needs the "%1" again.
    for (const XML_DEVICE_INFO::_ID_VALUE_& time : times)
        m_pDwellTime->addItem(QString(second).replace(QLatin1String("%1"), time.value), time.id);
    m_pSpeed->clear();
    // Both ends are included: 1 to 8 gives eight items. A maximum below the minimum gives none.
    for (int speed = minSpeed; speed <= maxSpeed; ++speed)
        m_pSpeed->addItem(QString::number(speed), speed);
}

// Call it after the choices are filled; filling them later clears the boxes and loses the
// selection.
void MonitorSpotPTZSelectPresetDlg::SetCurPresetInfo(_CRUISE_PRESET_POINT_& point)
{
    m_CurPresetInfo = point;
    SelectData(m_pPreset, point.iPresetIndex);
    SelectData(m_pDwellTime, point.iDwellTime);
    SelectData(m_pSpeed, point.iSpeed);
}

void MonitorSpotPTZSelectPresetDlg::slot_Enter()
{
    // Without a preset there is no point to return, so the dialog stays open and the focus goes to
    // the preset box.
    if (m_pPreset->currentIndex() < 0) {
        m_pPreset->setFocus();
        return;
    }
    m_CurPresetInfo.iPresetIndex = m_pPreset->currentData().toInt();
    m_CurPresetInfo.strPresetName = m_pPreset->currentText();
    // A box with no items has no current data, and toInt then gives 0 for the dwell time or the
    // speed.
    m_CurPresetInfo.iDwellTime = m_pDwellTime->currentData().toInt();
    m_CurPresetInfo.iSpeed = m_pSpeed->currentData().toInt();
    accept();
}

void MonitorSpotPTZSelectPresetDlg::slot_cancel()
{
    reject();
}
