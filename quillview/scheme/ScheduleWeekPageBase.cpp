/*
 * Builds the tool strip and the week editor shared by the pages that edit a week, and passes each
 * button on to ScheduleWnd. The add and erase buttons switch one mode that is held twice:
 * m_bAddMode here, which picks the title of the manual input box, and the erase flag of each row,
 * which decides what the input does. The two mode slots change both sides together. Saving is left
 * to the derived page.
 */
#include "ScheduleWeekPageBase.h"

#include "skin/SkinPictures.h"
#include "ScheduleButton.h"
#include "ScheduleWnd.h"
#include "widgets/QluButton.h"
#include "widgets/QluPushButton.h"
#include "widgets/SkinStyleSheet.h"
#include "widgets/StretchImage.h"

#include <Lexa.h>

#include <QFontMetrics>
#include <QVariant>

namespace {

const int kRowWidth = 880;
// Seven rows sharing border lines need 6 * 84 + 85 = 589 pixels, which fits the 600 given to the
// editor in resizeEvent.
const int kRowHeight = 85;

} // namespace

ScheduleWeekPageBase::ScheduleWeekPageBase(QWidget* parent)
    : TitleLineViewBase(parent, true), m_bAddMode(true)
{
    m_pBodyWidget->setMinimumSize(970, 725);
    m_pToolbar = new StretchImage(SkinPicture::MenuMiddle, m_pBodyWidget);
    m_pAddBtn = new QluButton(m_pBodyWidget);
    m_pAddBtn->setObjectName(QStringLiteral("addModeButton"));
    m_pEraseBtn = new QluButton(m_pBodyWidget);
    m_pEraseBtn->setObjectName(QStringLiteral("eraseModeButton"));
    m_pManualBtn = new ScheduleButton(LANGUAGE_SRC_GetResourceString("IDCS_MANUAL_INPUT"), m_pBodyWidget);
    m_pManualBtn->setObjectName(QStringLiteral("weekManualInput"));
    m_pAllBtn = new ScheduleButton(LANGUAGE_SRC_GetResourceString("IDCS_SELECT_ALL"), m_pBodyWidget);
    m_pAllBtn->setObjectName(QStringLiteral("weekAll"));
    m_pReverseBtn = new ScheduleButton(LANGUAGE_SRC_GetResourceString("IDCS_REVERSE_SELECT"), m_pBodyWidget);
    m_pReverseBtn->setObjectName(QStringLiteral("weekInvert"));
    m_pClearBtn = new ScheduleButton(LANGUAGE_SRC_GetResourceString("IDCS_CLEAR_ALL"), m_pBodyWidget);
    m_pClearBtn->setObjectName(QStringLiteral("weekClear"));
    m_pWeek = new ScheduleWnd(m_pBodyWidget);
    m_pWeek->setObjectName(QStringLiteral("weekEditor"));
    m_pWeek->resizeItem(kRowWidth, kRowHeight);

    SkinStyleSheet::setLook(m_pAddBtn, "active", true);
    SkinStyleSheet::setLook(m_pEraseBtn, "active", false);
    // Shows the starting mode as pressed; slot_eraseSchedule releases it.
    m_pAddBtn->setDown(true);

    connect(m_pAddBtn, &QluButton::clicked, this, &ScheduleWeekPageBase::slot_addSchedule);
    connect(m_pEraseBtn, &QluButton::clicked, this, &ScheduleWeekPageBase::slot_eraseSchedule);
    connect(m_pManualBtn, &ScheduleButton::clicked, this, &ScheduleWeekPageBase::slot_manualInput);
    connect(m_pAllBtn, &ScheduleButton::clicked, this, &ScheduleWeekPageBase::slot_allSelect);
    connect(m_pReverseBtn, &ScheduleButton::clicked, this, &ScheduleWeekPageBase::slot_reverseSelect);
    connect(m_pClearBtn, &ScheduleButton::clicked, this, &ScheduleWeekPageBase::slot_clear);
}

// Button looks, m_bAddMode and the rows have to change together, or the manual input box would
// announce one operation and the rows do the other.
void ScheduleWeekPageBase::slot_addSchedule()
{
    m_bAddMode = true;
    SkinStyleSheet::setLook(m_pAddBtn, "active", true);
    SkinStyleSheet::setLook(m_pEraseBtn, "active", false);
    m_pWeek->setEarse(false);
}

void ScheduleWeekPageBase::slot_eraseSchedule()
{
    m_bAddMode = false;
    m_pAddBtn->setDown(false);
    SkinStyleSheet::setLook(m_pAddBtn, "active", false);
    SkinStyleSheet::setLook(m_pEraseBtn, "active", true);
    m_pWeek->setEarse(true);
}

void ScheduleWeekPageBase::slot_manualInput()
{
    QTime begin;
    QTime end;
    // A cancelled box changes nothing. An accepted one applies the same two times to all seven
    // days.
    if (ScheduleWnd::askTimeSection(!m_bAddMode, this, begin, end))
        m_pWeek->manualInput(begin, end);
}

void ScheduleWeekPageBase::slot_allSelect()
{
    m_pWeek->allSelect();
}

void ScheduleWeekPageBase::slot_reverseSelect()
{
    m_pWeek->reverseSelect();
}

void ScheduleWeekPageBase::slot_clear()
{
    m_pWeek->clear();
}

// Places the buttons from the right edge inwards, so longer texts in another language push the row
// to the left.
void ScheduleWeekPageBase::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    m_pToolbar->setGeometry(85, 20, 880, 40);
    // Right-aligned from x 934, each as wide as its text, 10 pixels apart.
    const QFontMetrics metrics(m_pClearBtn->font());
    // The first x to the right of the strip's buttons. With texts 40 and 60 wide, the clear button
    // covers 895 to 934, right becomes 885, and the invert button covers 825 to 884.
    int right = 935;
    // Listed from right to left. The widths are measured with the clear button's font, so the four
    // buttons need to share it.
    for (ScheduleButton* button : {m_pClearBtn, m_pReverseBtn, m_pAllBtn, m_pManualBtn}) {
        const int w = metrics.horizontalAdvance(button->text());
        button->setGeometry(right - w, 35, w, 20);
        right -= w + 10;
    }
    // Read after the loop, which has just placed this button. The erase button ends 50 pixels left
    // of it, and the add button ends 20 pixels before the erase button.
    const int manualLeft = m_pManualBtn->x();
    m_pEraseBtn->setGeometry(manualLeft - 82, 26, 32, 28);
    m_pAddBtn->setGeometry(manualLeft - 134, 26, 32, 28);
    m_pWeek->setGeometry(85, 65, 880, 600);
    m_pOKBtn->setGeometry(880, 675, 90, 32);
    m_pCancelBtn->setGeometry(760, 675, 90, 32);
}
