#include "QluDateTimeEdit.h"

#include "SectionClickSelect.h"
#include "SkinEditBackground.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTableView>

QluDateTimeEdit::QluDateTimeEdit(QWidget* parent)
    : QDateTimeEdit(parent), m_bCalendarSkinned(false)
{
    init();
}

QluDateTimeEdit::QluDateTimeEdit(const QDateTime& dateTime, QWidget* parent)
    : QDateTimeEdit(dateTime, parent), m_bCalendarSkinned(false)
{
    init();
}

QluDateTimeEdit::QluDateTimeEdit(const QDate& date, QWidget* parent)
    : QDateTimeEdit(date, parent), m_bCalendarSkinned(false)
{
    init();
}

QluDateTimeEdit::QluDateTimeEdit(const QTime& time, QWidget* parent)
    : QDateTimeEdit(time, parent), m_bCalendarSkinned(false)
{
    init();
}

void QluDateTimeEdit::init()
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setCalendarPopup(true);
    new SectionClickSelect(this, lineEdit());
}

void QluDateTimeEdit::mousePressEvent(QMouseEvent* event)
{
    // The press on the arrow makes and opens the pop-up: it is skinned first.
    if (!m_bCalendarSkinned && calendarPopup())
        skinCalendar();
    QDateTimeEdit::mousePressEvent(event);
}

// Done on the first press, not at construction: pages hold many date edits whose calendar
// never opens, and each calendar is a styled window with a grid, menus and buttons.
void QluDateTimeEdit::skinCalendar()
{
    QCalendarWidget* calendar = calendarWidget();
    if (!calendar)
        return;
    m_bCalendarSkinned = true;
    for (QMenu* menu : calendar->findChildren<QMenu*>()) {
        menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint);
        menu->setAttribute(Qt::WA_TranslucentBackground);
    }
    if (QSpinBox* year = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit")))
        year->setContextMenuPolicy(Qt::NoContextMenu);
    if (QTableView* grid = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        grid->clearFocus();
        grid->setFocusPolicy(Qt::NoFocus);
    }
}

void QluDateTimeEdit::paintEvent(QPaintEvent* event)
{
    SkinEditBackground::paint(this);
    QDateTimeEdit::paintEvent(event);
}
