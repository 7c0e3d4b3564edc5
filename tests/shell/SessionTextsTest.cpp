// What a session shows and writes: texts that follow the session's language (the wait box
// before its page sets a text, the PTZ panel's title and the status bar clock's format, in an
// English and in a Chinese session), and no debug lines from a release build.
#include "WidgetTestSupport.h"

#include "app/CAppEntry.h"
#include "app/CFrameStatusBar.h"
#include "funcpage/WaitingDlg.h"
#include "live/PTZCtrlDlg.h"

#include "Lexa.h"

#include <QDateTime>
#include <QLabel>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(SessionTexts, WaitBoxPTZTitleAndClockFollowTheLanguage)
{
    widgetTestApp();
    const struct
    {
        unsigned int language;
        const char* waiting;
        const char* ptz;
        const char* clock;
    } cases[] = {
        {2052, "请稍候……", "云台", "^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}:\\d{2}$"},
        {1033, "Waiting...", "PTZ", "^\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d{2}:\\d{2}$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LANGUAGE_SRC_Initial(QV_APP_DIR, c.language);
        WaitingDlg wait(nullptr);
        EXPECT_EQ(QString::fromUtf8(c.waiting), wait.waitText());

        PTZCtrlDlg ptz(false, nullptr);
        QStringList titles;
        for (QLabel* label : ptz.findChildren<QLabel*>())
            titles << label->text();
        EXPECT_TRUE(titles.contains(QString::fromUtf8(c.ptz))) << titles.join('|').toStdString();

        CFrameStatusBar bar(nullptr);
        bar.slTimeout();
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.clock))
                        .match(bar.clockLabel()->text())
                        .hasMatch())
            << bar.clockLabel()->text().toStdString();
    }
}

// A release build of the program writes no debug lines (such as the command names of the pages
// opened) to standard error; warnings still go there.
TEST(SessionTexts, AReleaseBuildWritesNoDebugLines)
{
#ifndef NDEBUG
    GTEST_SKIP() << "a debug build keeps its debug lines";
#endif
    widgetTestApp();
    MessageLog log;
    CAppEntry::QuietDebugLines();
    qDebug() << "CMDID_CHANGE_USER_ACCOUNT_NAME";
    qWarning() << "a warning";
    QLoggingCategory::setFilterRules(QString());
    const QString lines = log.messages().join('\n');
    EXPECT_FALSE(lines.contains(QStringLiteral("CMDID_"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("a warning")));
}
