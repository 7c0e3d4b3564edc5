#include "QluDateTimeEdit.h"

#include "SkinEditBackground.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>

QluDateTimeEdit::QluDateTimeEdit(QWidget* parent)
    : QDateTimeEdit(parent)
{
    init();
}

QluDateTimeEdit::QluDateTimeEdit(const QDateTime& dateTime, QWidget* parent)
    : QDateTimeEdit(dateTime, parent)
{
    init();
}

QluDateTimeEdit::QluDateTimeEdit(const QDate& date, QWidget* parent)
    : QDateTimeEdit(date, parent)
{
    init();
}

QluDateTimeEdit::QluDateTimeEdit(const QTime& time, QWidget* parent)
    : QDateTimeEdit(time, parent)
{
    init();
}

void QluDateTimeEdit::init()
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setCalendarPopup(true);
    QCalendarWidget* calendar = calendarWidget();
    if (!calendar)
        return;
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
