// The month calendar of the playback pages: Qt's month grid in a fixed 250 x 250 skinned frame,
// centred in the widget, with the skin's own navigation bar (previous month, month name, year,
// next month) and a line with today's date under the grid, refreshed every minute. Pages set
// and read the chosen day through m_pCalendar. Month names follow the system locale; the
// word for today follows the program's language.
#pragma once

#include <QFrame>
#include <QTimer>

class QCalendarWidget;
class QLabel;
class QPushButton;

class QluCalendarWidget : public QFrame
{
    Q_OBJECT
public:
    explicit QluCalendarWidget(QWidget* parent = nullptr);
    ~QluCalendarWidget() override;

    // The inner calendar's selected date.
    QDate selectedDate() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_showPreviousMonth();
    void slot_showNextMonth();
    void slot_CalendarPageChanged(int year, int month);
    void slot_TimeOut();

private:
    void showPage(int year, int month);
    // "Today：MM/dd/yyyy" as of now.
    static QString todayText();

    QFrame* m_pCalendarFrame;
    QLabel* m_pNavigationBar;

public:
    // The month grid: pages call its setSelectedDate and selectedDate directly.
    QCalendarWidget* m_pCalendar;

private:
    QLabel* m_pToday;
    QPushButton* m_pPrevious;
    QLabel* m_pMonth;
    QLabel* m_pYear;
    QPushButton* m_pNext;
    QTimer m_timer;
};
