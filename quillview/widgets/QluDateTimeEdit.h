// A date-time edit on the skin's edit background, with a calendar pop-up whose month menu is
// frameless and whose grid never takes the focus; no context menu. The calendar is skinned
// when the first press opens it; calendarWidget() asked before then gives it unskinned. A click
// selects the section under the pointer (SectionClickSelect).
#pragma once

#include <QDateTimeEdit>

class QluDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit QluDateTimeEdit(QWidget* parent = nullptr);
    explicit QluDateTimeEdit(const QDateTime& dateTime, QWidget* parent = nullptr);
    explicit QluDateTimeEdit(const QDate& date, QWidget* parent = nullptr);
    explicit QluDateTimeEdit(const QTime& time, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void init();
    void skinCalendar();

    bool m_bCalendarSkinned;
};
