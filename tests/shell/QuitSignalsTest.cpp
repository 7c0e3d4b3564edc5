// The quit signals (SIGTERM, SIGINT, SIGHUP) reach the GUI thread as a Qt signal instead of
// ending the process, and get their default actions back when the object goes; the main
// window's quit without questions closes open boxes first and asks nothing.
#include "BoxGuard.h"
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
#include "shell/CQuitSignals.h"
#include "widgets/Vyre_MessageBox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

TEST(QuitSignals, EachQuitSignalArrivesOnTheGuiThreadAndTheDefaultsComeBack)
{
    widgetTestApp();
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        {
            CQuitSignals quitSignals;
            ASSERT_TRUE(quitSignals.IsInstalled());
            QSignalSpy asked(&quitSignals, &CQuitSignals::quitRequested);
            ASSERT_EQ(0, ::raise(signalNumber)); // the test process lives on
            ASSERT_TRUE(waitFor([&] { return asked.count() == 1; }));
            EXPECT_EQ(signalNumber, asked.at(0).at(0).toInt());
        }
        struct sigaction now = {};
        ASSERT_EQ(0, ::sigaction(signalNumber, nullptr, &now));
        EXPECT_EQ(SIG_DFL, now.sa_handler);
    }
}

// Asked to quit while a box waits for an answer: the box goes as its Cancel would, then the
// window closes through the whole quit road without the exit question.
TEST(QuitSignals, QuitWithoutQuestionsClosesOpenBoxesAndAsksNothing)
{
    StartedClient client;
    MainWindow* window = client.window();
    const QString open = QStringLiteral("a question the user left open");
    // The quit comes once that box is up. Any other box would be a question of the quit road:
    // recorded and closed.
    QStringList asked;
    bool quitAsked = false;
    QTimer watch;
    const BoxGuard::Expect questions([](QWidget* w) { return qobject_cast<Vyre_MessageBox*>(w) != nullptr; });
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<Vyre_MessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (LabelTexts(box).contains(open)) {
            if (!quitAsked)
                QTimer::singleShot(0, window, [window] { window->QuitWithoutQuestions(); });
            quitAsked = true;
            return;
        }
        asked << LabelTexts(box).join(QLatin1Char(' '));
        box->close();
    });
    watch.start(5);
    int boxResult = -1;
    QTimer::singleShot(0, window, [&] {
        boxResult = Vyre_MessageBox::message(open, Vyre_MessageBox::Ok | Vyre_MessageBox::Cancel,
                                             Vyre_MessageBox::QuestionIcon, window);
    });
    // The quit road may take its whole 10 s bound on a loaded machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible() && boxResult != -1; }, 20000));
    EXPECT_EQ(Vyre_MessageBox::Cancel, boxResult);
    EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
    watch.stop();
    client.DestroyWithoutClosing();
}
