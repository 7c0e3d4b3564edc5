/*
 * Builds the framed group of record-type boxes and turns their ticks into one event mask. A change
 * of any box is relayed as a single signal without arguments, so a listener reads the new state
 * back through GetEventMask. The group stores no mask of its own; the boxes are the state.
 */
#include "DSRecordTypeGroup.h"

#include "RecordTypeGroup.h"
#include "widgets/QluCheckBox.h"
#include "widgets/UiText.h"

#include <QGridLayout>

using UiText::Text;

namespace PLAYBACK {

namespace {

QluCheckBox* TypeBox(const char* text, const char* name, QWidget* parent)
{
    QluCheckBox* box = new QluCheckBox(Text(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

DSRecordTypeGroup::DSRecordTypeGroup(QWidget* parent)
    : QLabel(parent), m_pFrame(new QLabel(this)), m_pTitle(new QLabel(Text("IDCS_RECORD_TYPE"), this)),
      m_pManual(TypeBox("IDCS_MANUSLLY", "typeManual", m_pFrame)),
      m_pMotion(TypeBox("IDCS_MOTION_DETECT", "typeMotion", m_pFrame)),
      m_pSchedule(TypeBox("IDCS_SCHEDULE", "typeSchedule", m_pFrame)),
      m_pSensor(TypeBox("IDCS_SENSOR", "typeSensor", m_pFrame)),
      m_pMainStream(TypeBox("IDCS_MAIN_STREAM_TIP", "typeMainStream", m_pFrame))
{
    setObjectName(QStringLiteral("dsRecordTypeGroup"));
    m_pFrame->setObjectName(QStringLiteral("recordTypeFrame"));
    m_pTitle->setObjectName(QStringLiteral("recordTypeTitle"));
    m_pTitle->setAlignment(Qt::AlignCenter);
    QGridLayout* grid = new QGridLayout(m_pFrame);
    grid->setContentsMargins(10, 0, 10, 0);
    grid->setSpacing(0);
    grid->addWidget(m_pManual, 0, 0);
    grid->addWidget(m_pMotion, 0, 1);
    grid->addWidget(m_pSchedule, 1, 0);
    grid->addWidget(m_pSensor, 1, 1);
    grid->addWidget(m_pMainStream, 2, 0);
    // The title and the frame are siblings that overlap, so the title is raised to cover the
    // frame's line.
    m_pTitle->raise();
    // The default ticks are set before the boxes are connected, so construction emits no change
    // signal.
    ResetCtrlState();
    for (QluCheckBox* box : {m_pManual, m_pMotion, m_pSchedule, m_pSensor, m_pMainStream})
        connect(box, &QCheckBox::stateChanged, this, &DSRecordTypeGroup::sig_RecordTypeChange);
}

// Once connected, this emits sig_RecordTypeChange for each box whose state really changes; a
// caller that wants silence must block the group's signals. The resulting mask is 0x1 + 0x2 + 0x4
// + 0x8 = 0xF.
void DSRecordTypeGroup::ResetCtrlState()
{
    for (QluCheckBox* box : {m_pManual, m_pMotion, m_pSchedule, m_pSensor})
        box->setChecked(true);
    m_pMainStream->setChecked(false);
}

tuint32 DSRecordTypeGroup::GetEventMask() const
{
    // MaskOf takes schedule before motion, unlike the order of the boxes in the grid.
    return RecordTypeGroup::MaskOf(m_pManual->isChecked(), m_pSchedule->isChecked(),
                                   m_pMotion->isChecked(), m_pSensor->isChecked(),
                                   m_pMainStream->isChecked());
}

void DSRecordTypeGroup::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The title sits on the frame's top line.
    m_pTitle->setGeometry(15, 0, m_pTitle->fontMetrics().horizontalAdvance(m_pTitle->text()) + 20, 26);
    m_pFrame->setGeometry(5, 12, w - 11, h - 13);
}

} // namespace PLAYBACK
