// The month calendar of the playback and synchronised playback pages in a session of each
// language: the whole month grid (seven day columns, the day names and six weeks) lies inside
// the calendar's frame. A session's language comes from the process's locale, and so do the
// system locale's day names and the font that fontconfig gives for the program's "Lucida
// Grande" (a CJK one under zh_CN), which is fixed once a process has drawn text: each language
// runs in a process of its own, with the program's style, font and skin style sheet.
#include "PlaybackTestSupport.h"

#include "LiveTestSupport.h"

#include "app/CAppEntry.h"
#include "playback/DevSynPBResourceCtrl.h"
#include "playback/DevSynPBViewTopWnd.h"
#include "playback/PlaybackControlBar.h"
#include "playback/PlaybackViewTopWnd.h"
#include "widgets/QluCalendarWidget.h"

#include "Lexa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QTableView>

#include <cstdlib>
#include <memory>

namespace {

const char* const kSessionVariable = "QV_PLAYBACK_CALENDAR_SESSION";

// Every cell of the grid inside the view's viewport and the view inside the frame that holds
// it; the page's picture goes to QV_SHOT_DIR when that is set.
void ExpectWholeMonth(QWidget* page, QluCalendarWidget* calendar, const QString& shot)
{
    QCalendarWidget* grid = calendar->m_pCalendar;
    // May 2021: the 31st on a Monday, in the sixth week row.
    grid->setSelectedDate(QDate(2021, 5, 31));
    QCoreApplication::processEvents();
    auto* view = grid->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(nullptr, view);
    QWidget* frame = grid->parentWidget();
    const QRect inFrame(view->mapTo(frame, QPoint(0, 0)), view->size());
    EXPECT_TRUE(frame->rect().contains(inFrame)) << "the view lies outside the frame";
    const QAbstractItemModel* model = view->model();
    ASSERT_EQ(7, model->columnCount());
    ASSERT_EQ(7, model->rowCount());
    const QRect viewport = view->viewport()->rect();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            const QRect rect = view->visualRect(cell);
            EXPECT_TRUE(!rect.isEmpty() && viewport.contains(rect))
                << "cell " << row << "," << column << " (" << cell.data().toString().toStdString()
                << ") at " << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height()
                << " outside " << viewport.width() << "x" << viewport.height();
        }
    }
    const QByteArray dir = qgetenv("QV_SHOT_DIR");
    if (!dir.isEmpty())
        page->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(shot + QStringLiteral(".png")));
}

} // namespace

// In the process of one language session (QV_PLAYBACK_CALENDAR_SESSION holds its language id):
// both pages as they are built, shown at the program's window size.
TEST(PlaybackCalendarSession, TheGridShowsTheWholeMonth)
{
    const char* language = std::getenv(kSessionVariable);
    if (!language)
        GTEST_SKIP() << "runs in the process of PlaybackCalendar.TheGridShowsTheWholeMonthInEitherLanguage";
    QApplication* app = live_test::Application();
    // As the program sets itself up: skin, font and style.
    CAppEntry::ApplyGlobalSetup(*app);
    ASSERT_FALSE(app->styleSheet().isEmpty());
    LANGUAGE_SRC_Initial(QV_APP_DIR, static_cast<unsigned int>(std::atoi(language)));

    const QString name = QLocale::system().name();
    {
        PlaybackViewTopWnd page(nullptr, 2002);
        page.resize(1280, 900);
        page.show();
        SCOPED_TRACE("playback");
        ExpectWholeMonth(&page, page.GetControlBar()->Calendar(), QStringLiteral("playback_calendar_") + name);
    }
    {
        DevSynPBViewTopWnd page(nullptr, 3002);
        page.resize(1280, 900);
        page.show();
        SCOPED_TRACE("synchronous playback");
        ExpectWholeMonth(&page, page.GetResourceCtrl()->Calendar(),
                         QStringLiteral("sync_playback_calendar_") + name);
    }
}

// Fixed: in Chinese the grid's cells kept a least size taken from the CJK font's widest glyph
// and its height, more than the frame holds: Friday and Saturday and the last week fell outside.
TEST(PlaybackCalendar, TheGridShowsTheWholeMonthInEitherLanguage)
{
    live_test::Application();
    const struct {
        const char* locale;
        const char* language;
    } sessions[] = {{"zh_CN.UTF-8", "2052"}, {"en_US.UTF-8", "1033"}};
    for (const auto& s : sessions) {
        SCOPED_TRACE(s.locale);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QLatin1String(s.locale));
        environment.insert(QStringLiteral("LC_ALL"), QLatin1String(s.locale));
        environment.remove(QStringLiteral("LANGUAGE"));
        environment.remove(QStringLiteral("FC_LANG"));
        environment.insert(QLatin1String(kSessionVariable), QLatin1String(s.language));
        QProcess session;
        session.setProcessEnvironment(environment);
        session.setProcessChannelMode(QProcess::MergedChannels);
        session.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=PlaybackCalendarSession.*")});
        ASSERT_TRUE(session.waitForFinished(300000));
        const QString output = QString::fromLocal8Bit(session.readAll());
        EXPECT_EQ(QProcess::NormalExit, session.exitStatus()) << output.toStdString();
        EXPECT_EQ(0, session.exitCode()) << output.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}
