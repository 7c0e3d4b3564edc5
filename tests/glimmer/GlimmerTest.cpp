// The start-up screen: lines read in pieces, the window showing the last one, and the program
// driven through a pipe as the client drives it.
#include "CGlimmerWindow.h"
#include "CLineReader.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

QApplication* App()
{
    static int argc = 1;
    static char name[] = "glimmer_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

class GlimmerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(App(), nullptr); }
};

TEST_F(GlimmerTest, LinesArriveWholeHoweverTheInputIsCut)
{
    struct Case
    {
        const char* name;
        std::vector<QByteArray> pieces;
        QStringList lines;
    };
    const QByteArray wait = QString::fromUtf8("请稍候").toUtf8(); // 9 bytes
    const std::vector<Case> cases = {
        {"one line per write", {"first\n", "second\n"}, {"first", "second"}},
        {"a line in pieces", {"fir", "st\nsec", "ond\n"}, {"first", "second"}},
        {"several lines in one write", {"a\nb\n\nc\n"}, {"a", "b", "", "c"}},
        {"carriage return before the feed", {"windows\r\n"}, {"windows"}},
        {"a character cut between writes", {wait.left(4), wait.mid(4) + "\n"},
         {QString::fromUtf8("请稍候")}},
        {"last line without a feed", {"done\nlast"}, {"done", "last"}},
        {"nothing at all", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        CLineReader reader(fds[0]);
        QSignalSpy lines(&reader, &CLineReader::lineRead);
        QSignalSpy finished(&reader, &CLineReader::finished);
        for (const QByteArray& piece : c.pieces) {
            const int before = lines.count();
            ASSERT_EQ(write(fds[1], piece.constData(), static_cast<size_t>(piece.size())),
                      piece.size());
            // Wait until the piece is read: a complete line shows as a signal; a piece without
            // a feed shows nothing, so the event loop runs until the notifier went quiet.
            if (piece.contains('\n'))
                ASSERT_TRUE(lines.count() > before || lines.wait(5000));
            else
                QCoreApplication::processEvents();
        }
        close(fds[1]);
        ASSERT_TRUE(finished.count() == 1 || finished.wait(5000));
        close(fds[0]);
        QStringList got;
        for (const QList<QVariant>& args : lines)
            got << args.at(0).toString();
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST_F(GlimmerTest, WindowShowsTheLastLineAndQuitsOnQuit)
{
    CGlimmerWindow window;
    QSignalSpy quit(&window, &CGlimmerWindow::quitRequested);
    window.showLine(QString::fromUtf8("正在登录系统"));
    window.showLine("Importing data");
    EXPECT_EQ(window.GetText(), "Importing data");
    for (const char* notQuit : {"Quit", " quit", "quit ", "quitting"}) {
        window.showLine(notQuit);
        EXPECT_EQ(window.GetText(), notQuit);
    }
    EXPECT_EQ(quit.count(), 0);
    window.showLine("quit");
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(window.GetText(), "quitting");

    // What a user sees: a dark framed panel with light text, not a blank window.
    window.showLine("Loading, please wait");
    window.show();
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    QSet<QRgb> colours;
    int light = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            colours.insert(c.rgb());
            light += c.lightness() > 180;
        }
    EXPECT_GT(colours.size(), 20);
    EXPECT_GT(light, 50);
    EXPECT_LT(QColor(shot.pixel(5, shot.height() / 2)).lightness(), 80);
}

// The program as the client drives it: lines on its standard input, then "quit".
TEST_F(GlimmerTest, ProgramEndsOnQuitAndWhenItsInputEnds)
{
    for (bool sendQuit : {true, false}) {
        SCOPED_TRACE(sendQuit ? "quit line" : "input closed");
        QProcess glimmer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Qt's offscreen platform never frees its screen at exit; the leak check of the
        // program's own objects is the in-process tests' business.
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
        glimmer.setProcessEnvironment(env);
        glimmer.start(GLIMMER_PROGRAM, QStringList());
        ASSERT_TRUE(glimmer.waitForStarted(30000));
        glimmer.write(QString::fromUtf8("正在登录系统\n").toUtf8());
        glimmer.write("Importing data\n");
        if (sendQuit)
            glimmer.write("quit\n");
        else
            glimmer.closeWriteChannel();
        ASSERT_TRUE(glimmer.waitForFinished(30000));
        EXPECT_EQ(glimmer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(glimmer.exitCode(), 0);
    }
}

} // namespace
