/*
 * Lays out five record-type boxes in a framed grid with a synchronous-playback box below, and
 * turns the ticks into an event mask. A change of a type box goes out as a signal without
 * arguments, so a receiver calls GetEventMask for the new state; the synchronous box sends its own
 * state along. MaskOf holds the bit layout and needs no widgets.
 */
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

RecordTypeGroup::RecordTypeGroup(QWidget* parent)
    : QLabel(parent), m_pFrame(new QLabel(this)), m_pTitle(new QLabel(Text("IDCS_RECORD_TYPE"), this)),
      m_pManual(TypeBox("IDCS_MANUSLLY", "typeManual", m_pFrame)),
      m_pMotion(TypeBox("IDCS_MOTION_DETECT", "typeMotion", m_pFrame)),
      m_pSchedule(TypeBox("IDCS_SCHEDULE", "typeSchedule", m_pFrame)),
      m_pSensor(TypeBox("IDCS_SENSOR", "typeSensor", m_pFrame)),
      m_pSynPlayback(TypeBox("IDCS_SYN_PLAYBACK", "synPlayback", this)),
      m_pMainStream(TypeBox("IDCS_MAIN_STREAM_TIP", "typeMainStream", m_pFrame))
{
    setObjectName(QStringLiteral("recordTypeGroup"));
    m_pFrame->setObjectName(QStringLiteral("recordTypeFrame"));
    m_pTitle->setObjectName(QStringLiteral("recordTypeTitle"));
    m_pTitle->setAlignment(Qt::AlignCenter);
    QGridLayout* grid = new QGridLayout(m_pFrame);
    grid->setContentsMargins(10, 10, 10, 5);
    grid->setSpacing(5);
    grid->addWidget(m_pManual, 0, 0);
    grid->addWidget(m_pMotion, 0, 1);
    grid->addWidget(m_pSchedule, 1, 0);
    grid->addWidget(m_pSensor, 1, 1);
    grid->addWidget(m_pMainStream, 2, 0);
    // Title and frame overlap from y 12 to 26, so the title must stack above the frame.
    m_pTitle->raise();
    for (QluCheckBox* box : {m_pManual, m_pMotion, m_pSchedule, m_pSensor, m_pMainStream})
        connect(box, &QCheckBox::stateChanged, this, &RecordTypeGroup::sig_RecordTypeChange);
    connect(m_pSynPlayback, &QCheckBox::stateChanged, this, &RecordTypeGroup::sig_SynchPlayback);
}

void RecordTypeGroup::ResetCtrlState()
{
    // setChecked emits stateChanged only for a box that really changes, so a reset sends from none
    // to five sig_RecordTypeChange, the earlier ones while later boxes still hold their old state.
    for (QluCheckBox* box : {m_pManual, m_pMotion, m_pSchedule, m_pSensor, m_pMainStream})
        box->setChecked(true);
    m_pSynPlayback->setChecked(false);
}

tuint32 RecordTypeGroup::GetEventMask() const
{
    return MaskOf(m_pManual->isChecked(), m_pSchedule->isChecked(), m_pMotion->isChecked(),
                  m_pSensor->isChecked(), m_pMainStream->isChecked());
}

tuint32 RecordTypeGroup::MaskOf(bool manual, bool schedule, bool motion, bool sensor,
                                bool mainStream)
{
    const tuint32 mask = (manual ? 0x1 : 0) | (schedule ? 0x2 : 0) | (motion ? 0x4 : 0) |
                         (sensor ? 0x8 : 0) | (mainStream ? 0x8000 : 0);
    // All five boxes give 0x800F, which is widened to 0xFFFF; without the main stream the other
    // four stay 0xF.
    return mask == 0x800F ? 0xFFFF : mask;
}

void RecordTypeGroup::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The title sits on the frame's top line; a longer translation widens it.
    m_pTitle->setGeometry(15, 0, qMax(60, m_pTitle->sizeHint().width() + 8), 26);
    // The frame ends at h - 30, where the synchronous box starts: for h = 150 it covers 12 to 120
    // and the box 120 to 150.
    m_pFrame->setGeometry(5, 12, w - 10, h - 42);
    m_pSynPlayback->setGeometry(5, h - 30, w - 10, 30);
}

} // namespace PLAYBACK
