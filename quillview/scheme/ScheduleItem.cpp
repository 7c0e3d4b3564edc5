/*
 * Lays out one day's row and passes commands and texts between its buttons, labels and bar. The
 * row keeps no sections of its own: the buttons change the bar, and the bar's signals bring back
 * the texts for the two labels. Positions are set in resizeItem, which the owner has to call, as
 * the class handles no resize event.
 */
#include "ScheduleItem.h"

#include "QScheduleCtl.h"
#include "ScheduleButton.h"
#include "ScheduleWnd.h"

#include "widgets/ElidedLabel.h"

#include <Lexa.h>

#include <QFrame>
#include <QLabel>

ScheduleItem::ScheduleItem(const QString& dayName, QWidget* parent)
    : QWidget(parent)
{
    // Created first so that it lies beneath its siblings, which Qt stacks in order of creation.
    m_pBackground = new QFrame(this);
    m_pBackground->setObjectName(QStringLiteral("dayBackground"));
    // A day's name wider than its fixed place is shortened, and shown whole as the tooltip; the
    // bar covers the place's last five pixels.
    m_pDayName = new ElidedLabel(this);
    m_pDayName->setContentsMargins(0, 0, 5, 0);
    m_pDayName->setText(dayName);
    m_pDayName->setAlignment(Qt::AlignCenter);
    m_pDayName->setObjectName(QStringLiteral("dayName"));
    m_pSections = new QLabel(this);
    m_pSections->setObjectName(QStringLiteral("sectionText"));
    m_pSections->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pDragText = new QLabel(this);
    m_pDragText->setObjectName(QStringLiteral("dragText"));
    m_pDragText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pBar = new QScheduleCtl(this, QScheduleCtl::EditType);
    m_pManualInput = new ScheduleButton(LANGUAGE_SRC_GetResourceString("IDCS_MANUAL_INPUT"), this);
    m_pAll = new ScheduleButton(LANGUAGE_SRC_GetResourceString("IDCS_SELECT_ALL"), this);
    m_pReverse = new ScheduleButton(LANGUAGE_SRC_GetResourceString("IDCS_REVERSE_SELECT"), this);
    m_pClear = new ScheduleButton(LANGUAGE_SRC_GetResourceString("IDCS_CLEAR_ALL"), this);

    connect(m_pBar, &QScheduleCtl::signal_setTime, this, &ScheduleItem::slot_setTime);
    connect(m_pBar, &QScheduleCtl::signal_setTmpTime, this, &ScheduleItem::slot_setTmpTime);
    connect(m_pManualInput, &ScheduleButton::clicked, this, &ScheduleItem::slot_manualInput);
    connect(m_pAll, &ScheduleButton::clicked, this, &ScheduleItem::slot_allSchedule);
    connect(m_pReverse, &ScheduleButton::clicked, this, &ScheduleItem::slot_reverseSchedule);
    connect(m_pClear, &ScheduleButton::clicked, this, &ScheduleItem::slot_clearSchedule);
}

void ScheduleItem::setReadOnly(bool readOnly)
{
    m_pBar->setReadOnly(readOnly);
    for (ScheduleButton* button : {m_pManualInput, m_pAll, m_pReverse, m_pClear})
        button->setVisible(!readOnly);
}

QString ScheduleItem::sectionText() const
{
    return m_pSections->text();
}

void ScheduleItem::resizeItem(int width, int height)
{
    m_pBackground->setGeometry(0, 0, width, height);
    m_pDayName->setGeometry(0, 10, 90, 40);
    m_pBar->resizeItem(width - 100, 40);
    // The bar ends 15 pixels before the row's right edge. In a row 900 wide it is 800 wide, which
    // gives an hour width of 800 / 25 = 32.
    m_pBar->setGeometry(85, 10, width - 100, 40);
    // Right-aligned, each as wide as its text, 10 pixels apart. The buttons' font comes from
    // their style sheet, which applies once they are polished.
    int right = width - 30;
    // Listed from right to left. In a row 900 wide the first right edge is 870; a text 40 wide
    // puts Clear at 830, and the next button ends at 820.
    for (ScheduleButton* button : {m_pClear, m_pReverse, m_pAll, m_pManualInput}) {
        button->ensurePolished();
        const int w = QFontMetrics(button->font()).horizontalAdvance(button->text());
        button->setGeometry(right - w, 60, w, 20);
        right -= w + 10;
    }
    // Read after the loop, once the leftmost button has its place; the drag text then ends 30
    // pixels before it.
    const int manualLeft = m_pManualInput->x();
    m_pDragText->setGeometry(manualLeft - 130, 50, 100, height - 50);
    m_pSections->setGeometry(85, 50, 400, height - 50);
}

void ScheduleItem::slot_setTime(const QString& text)
{
    m_pSections->setText(text);
    // The list label is 400 wide and can overlap the drag text in a narrow row; raising it keeps
    // the list on top.
    m_pSections->raise();
}

void ScheduleItem::slot_setTmpTime(const QString& text)
{
    m_pDragText->setText(text);
    update();
}

void ScheduleItem::slot_manualInput()
{
    // Read once, so the dialog and the edit after it use the same mode. The times are used only if
    // the dialog returns true; otherwise the bar is left alone.
    const bool erase = m_pBar->isErase();
    QTime begin;
    QTime end;
    if (!ScheduleWnd::askTimeSection(erase, this, begin, end))
        return;
    if (erase)
        m_pBar->earseVectorPt(begin, end);
    else
        m_pBar->addVectorPt(begin, end);
}

// No label is set here or in the two slots below: the bar emits signal_setTime after its change,
// and slot_setTime shows the text.
void ScheduleItem::slot_allSchedule()
{
    m_pBar->selectAll();
}

void ScheduleItem::slot_reverseSchedule()
{
    m_pBar->reverse();
}

void ScheduleItem::slot_clearSchedule()
{
    m_pBar->clear();
}
