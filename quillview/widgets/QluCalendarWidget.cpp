#include "QluCalendarWidget.h"

#include <Lexa.h>

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

namespace {

const int kRefreshMs = 60000;

QPushButton* monthButton(const char* name, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(26, 26);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* centredLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

QluCalendarWidget::QluCalendarWidget(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
    , m_pCalendarFrame(nullptr)
    , m_pNavigationBar(nullptr)
    , m_pCalendar(nullptr)
    , m_pToday(nullptr)
    , m_pPrevious(nullptr)
    , m_pMonth(nullptr)
    , m_pYear(nullptr)
    , m_pNext(nullptr)
{
    // The frame keeps its size and stays centred between two springs.
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pCalendarFrame = new QFrame(this);
    m_pCalendarFrame->setFixedSize(250, 250);
    layout->addWidget(m_pCalendarFrame);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Created after the frame, the bar lies over the frame's top edge.
    m_pNavigationBar = new QLabel(this);
    m_pNavigationBar->setObjectName(QStringLiteral("navigationBar"));
    m_pPrevious = monthButton("leftButton", m_pNavigationBar);
    m_pMonth = centredLabel("monthShown", m_pNavigationBar);
    m_pYear = centredLabel("yearShown", m_pNavigationBar);
    m_pNext = monthButton("righButton", m_pNavigationBar); // the style sheet's spelling

    m_pCalendar = new QCalendarWidget(m_pCalendarFrame);
    m_pCalendar->setObjectName(QStringLiteral("monthCalendar"));
    m_pCalendar->setGridVisible(true);
    m_pCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_pCalendar->setNavigationBarVisible(false);
    if (auto* view = m_pCalendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        view->setFocusPolicy(Qt::NoFocus);
        // A short day name fits its column but not the item view's text margins as well: it is
        // drawn whole rather than cut to one letter.
        view->setTextElideMode(Qt::ElideNone);
        // The week rows and day columns share the grid's own size. The headers' least section
        // size by default comes from the font's widest glyph and its height, which for a CJK
        // font asks more than the frame holds: the last columns and the last week fell outside.
        view->horizontalHeader()->setMinimumSectionSize(0);
        view->verticalHeader()->setMinimumSectionSize(0);
    }

    m_pToday = centredLabel("today", m_pCalendarFrame);

    showPage(m_pCalendar->yearShown(), m_pCalendar->monthShown());
    m_pToday->setText(todayText());

    connect(m_pPrevious, &QPushButton::clicked, this, &QluCalendarWidget::slot_showPreviousMonth);
    connect(m_pNext, &QPushButton::clicked, this, &QluCalendarWidget::slot_showNextMonth);
    connect(m_pCalendar, &QCalendarWidget::currentPageChanged, this,
            &QluCalendarWidget::slot_CalendarPageChanged);
    connect(&m_timer, &QTimer::timeout, this, &QluCalendarWidget::slot_TimeOut);
    m_timer.start(kRefreshMs);
}

QluCalendarWidget::~QluCalendarWidget()
{
    // A tick that comes late finds no label.
    m_pToday = nullptr;
    m_timer.stop();
}

QDate QluCalendarWidget::selectedDate() const
{
    return m_pCalendar->selectedDate();
}

QString QluCalendarWidget::todayText()
{
    return QStringLiteral("%1\uFF1A%2")
        .arg(LANGUAGE_SRC_GetResourceString("IDCS_TODAY"),
             QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
}

void QluCalendarWidget::showPage(int year, int month)
{
    m_pMonth->setText(QLocale::system().monthName(month, QLocale::ShortFormat));
    m_pYear->setText(QString::number(year));
}

void QluCalendarWidget::slot_showPreviousMonth()
{
    m_pCalendar->showPreviousMonth();
    showPage(m_pCalendar->yearShown(), m_pCalendar->monthShown());
}

void QluCalendarWidget::slot_showNextMonth()
{
    m_pCalendar->showNextMonth();
    showPage(m_pCalendar->yearShown(), m_pCalendar->monthShown());
}

void QluCalendarWidget::slot_CalendarPageChanged(int year, int month)
{
    showPage(year, month);
}

void QluCalendarWidget::slot_TimeOut()
{
    if (m_pToday)
        m_pToday->setText(todayText());
}

void QluCalendarWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect f = m_pCalendarFrame->geometry();
    const int fw = f.width(), fh = f.height();
    m_pNavigationBar->setGeometry(f.x() - 5, f.y() + 13, fw + 10, 47);
    m_pCalendar->setGeometry(10, 73, fw - 20, fh - 103);
    m_pToday->setGeometry(10, fh - 30, fw - 20, 30);
    m_pPrevious->setGeometry(20, 8, 26, 26);
    m_pMonth->setGeometry(70, 7, 60, 30);
    m_pYear->setGeometry(145, 7, 60, 30);
    m_pNext->setGeometry(210, 8, 26, 26);
}
