/*
 * Wires a bar of buttons to one week grid that holds the sections being edited; the box itself
 * keeps only the add or erase mode. A caller fills the grid with setSchedule, runs the dialog and,
 * once it is accepted, reads the week back with getSchedule. Clicks reach slots that forward to
 * the grid, and a stored schedule is loaded by the ID kept on its menu action. The add and erase
 * slots set the mode here and in the grid together.
 */
#include "SelectScheduleBox.h"

#include "skin/SkinPictures.h"
#include "ScheduleButton.h"
#include "ScheduleWnd.h"
#include "widgets/SkinStyleSheet.h"
#include "widgets/StretchImage.h"
#include "widgets/QluButton.h"
#include "widgets/QluMenu.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include <Almanac.h>
#include <Lexa.h>

#include <QAction>
#include <QResizeEvent>

#include <list>

using UiText::Text;

namespace DEVICE {

SelectScheduleBox::SelectScheduleBox(QWidget* parent)
    : CustomDialog(parent)
{
    m_pToolBar = new StretchImage(SkinPicture::MenuMiddle, this);
    m_pAddButton = new QluButton(this);
    m_pAddButton->setObjectName(QStringLiteral("addSectionButton"));
    m_pEraseButton = new QluButton(this);
    m_pEraseButton->setObjectName(QStringLiteral("eraseSectionButton"));
    m_pManualInput = new ScheduleButton(Text("IDCS_MANUAL_INPUT"), this);
    m_pManualInput->setObjectName(QStringLiteral("manualInputButton"));
    m_pAllSelect = new ScheduleButton(Text("IDCS_SELECT_ALL"), this);
    m_pAllSelect->setObjectName(QStringLiteral("selectAllButton"));
    m_pReverseSelect = new ScheduleButton(Text("IDCS_REVERSE_SELECT"), this);
    m_pReverseSelect->setObjectName(QStringLiteral("reverseSelectButton"));
    m_pClearAll = new ScheduleButton(Text("IDCS_CLEAR_ALL"), this);
    m_pClearAll->setObjectName(QStringLiteral("clearAllButton"));
    m_pGrid = new ScheduleWnd(this);
    // Matches the grid's geometry in resizeEvent: 910 wide, and 7 rows of 85 make its height of
    // 595.
    m_pGrid->resizeItem(910, 85);
    m_pRule = new QWidget(this);
    m_pRule->setObjectName(QStringLiteral("scheduleRule"));
    m_pStoredMenu = new QluMenu(this);
    m_pStoredButton = new QluPushButton(Text("IDCS_DEVC_USE_SYS_SCHEDULE"), this);
    m_pStoredButton->setObjectName(QStringLiteral("storedScheduleButton"));
    m_pStoredButton->setMenu(m_pStoredMenu);
    m_pStoredButton->hide();
    m_pOk = new QluPushButton(Text("IDCS_OK"), this);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pOk->setDefault(true);
    m_pCancel = new QluPushButton(Text("IDCS_CANCEL"), this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));

    // Needs the menu and button built above, and must follow hide(), because it shows the button
    // again once there is a stored schedule.
    FillStoredSchedules();
    setTitle(Text("IDCS_SELECT_SCHEDULE"));
    resize(940, 730);

    connect(m_pAddButton, &QluButton::clicked, this, &SelectScheduleBox::slot_addSchedule);
    connect(m_pEraseButton, &QluButton::clicked, this, &SelectScheduleBox::slot_eraseSchedule);
    connect(m_pManualInput, &ScheduleButton::clicked, this, &SelectScheduleBox::slot_manualInput);
    connect(m_pAllSelect, &ScheduleButton::clicked, this, &SelectScheduleBox::slot_allSelect);
    connect(m_pReverseSelect, &ScheduleButton::clicked, this, &SelectScheduleBox::slot_reverseSelect);
    connect(m_pClearAll, &ScheduleButton::clicked, this, &SelectScheduleBox::slot_clear);
    connect(m_pOk, &QluPushButton::clicked, this, &SelectScheduleBox::slot_enter);
    connect(m_pCancel, &QluPushButton::clicked, this, &SelectScheduleBox::slot_cancel);
    // Starts in add mode through the slot, so that the button looks, m_bAddMode and the grid's
    // erase flag agree from the outset.
    slot_addSchedule();
}

void SelectScheduleBox::FillStoredSchedules()
{
    CSchItemIterator schedules;
    while (schedules.HasNext()) {
        schedules.GetNext();
        char name[255] = {};
        schedules.GetItemName(name, sizeof(name));
        QAction* action = m_pStoredMenu->addAction(QIcon(), QString::fromUtf8(name));
        // The ID travels with the action and slot_selectSchedule reads it back, so schedules with
        // equal names stay distinct.
        action->setData(schedules.GetItemID());
        connect(action, &QAction::triggered, this, &SelectScheduleBox::slot_selectSchedule);
        m_pStoredButton->show();
    }
}

void SelectScheduleBox::setSchedule(WeekSchedule& week)
{
    m_pGrid->clear();
    for (auto day = week.constBegin(); day != week.constEnd(); ++day) {
        const QVector<tagPairPointAndTime>& sections = day.value();
        // Steps by pairs and stops before an unpaired last entry: with 5 entries it adds (0, 1)
        // and (2, 3) and skips entry 4.
        for (int i = 0; i + 1 < sections.size(); i += 2)
            m_pGrid->addScheduleTimeSection(day.key(), static_cast<unsigned int>(sections[i].time),
                                            static_cast<unsigned int>(sections[i + 1].time));
    }
}

void SelectScheduleBox::getSchedule(WeekSchedule& week)
{
    for (int day = 0; day < 7; ++day) {
        QVector<tagPairPointAndTime> sections;
        m_pGrid->getScheduleTimeSection(day, sections);
        // insert replaces the day's old entry, so a reused map keeps no earlier sections for days
        // 0 to 6.
        week.insert(day, sections);
    }
}

void SelectScheduleBox::slot_addSchedule()
{
    m_bAddMode = true;
    SkinStyleSheet::setLook(m_pAddButton, "active", true);
    SkinStyleSheet::setLook(m_pEraseButton, "active", false);
    // The grid takes the opposite sense of m_bAddMode; change both together, or askTimeSection is
    // given a mode the grid is not in.
    m_pGrid->setEarse(false);
}

void SelectScheduleBox::slot_eraseSchedule()
{
    m_bAddMode = false;
    SkinStyleSheet::setLook(m_pAddButton, "active", false);
    SkinStyleSheet::setLook(m_pEraseButton, "active", true);
    m_pGrid->setEarse(true);
}

void SelectScheduleBox::slot_manualInput()
{
    QTime begin;
    QTime end;
    // The prompt gets the erase flag, the inverse of m_bAddMode; when it returns false the grid is
    // left as it was.
    if (ScheduleWnd::askTimeSection(!m_bAddMode, this, begin, end))
        m_pGrid->manualInput(begin, end);
}

void SelectScheduleBox::slot_allSelect()
{
    m_pGrid->allSelect();
}

void SelectScheduleBox::slot_reverseSelect()
{
    m_pGrid->reverseSelect();
}

void SelectScheduleBox::slot_clear()
{
    m_pGrid->clear();
}

void SelectScheduleBox::slot_selectSchedule()
{
    auto* action = qobject_cast<QAction*>(sender());
    // sender() is null when the slot is called directly rather than by a signal; nothing is loaded
    // then.
    if (action == nullptr)
        return;
    m_pGrid->loadSchedule(action->data().toUInt());
}

void SelectScheduleBox::slot_enter()
{
    accept();
}

void SelectScheduleBox::slot_cancel()
{
    reject();
}

void SelectScheduleBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = event->size().width();
    const int h = event->size().height();
    m_pToolBar->setGeometry(15, 35, w - 30, 42);
    // Right-aligned on the bar: the four text buttons, then the two mode buttons.
    int right = w - 25;
    for (QluButton* mode : {m_pEraseButton, m_pAddButton}) {
        mode->setGeometry(right - 32, 40, 32, 32);
        right -= 32 + 8;
    }
    right -= 12;
    // One font measures all four captions, so the widths fit only while the buttons share it.
    const QFontMetrics metrics(m_pClearAll->font());
    for (ScheduleButton* button : {m_pClearAll, m_pReverseSelect, m_pAllSelect, m_pManualInput}) {
        // Works leftwards: at w = 940 the first right edge is 823, so a 50-pixel caption gets
        // width 54 at x = 769, and the next button ends at 754.
        const int bw = metrics.horizontalAdvance(button->text()) + 4;
        button->setGeometry(right - bw, 46, bw, 20);
        right -= bw + 15;
    }
    m_pGrid->setGeometry(15, 80, 910, 595);
    m_pRule->setGeometry(15, 675, w - 30, 1);
    m_pStoredButton->setGeometry(30, 685, 160, 30);
    m_pCancel->setGeometry(w - 115, h - 45, 90, 30);
    m_pOk->setGeometry(w - 215, h - 45, 90, 30);
}

} // namespace DEVICE
