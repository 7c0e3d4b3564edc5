// The start-up screen: lines read in pieces, the window showing the last one, and the program
// driven through a pipe as the client drives it, also before its window is up.
#include "CGlimmerWindow.h"
#include "CLineReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// How long a start, an end or a line may take on a loaded machine running the sanitizers (a
// program's start took over 30 s there); every wait ends as soon as its condition holds.
const int kLimitMs = 120000;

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

// Runs the event loop until the condition holds; false when it does not within the limit.
bool WaitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > kLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

struct Pipe
{
    Pipe()
    {
        int fds[2] = {-1, -1};
        EXPECT_EQ(pipe(fds), 0);
        readEnd = fds[0];
        writeEnd = fds[1];
    }
    ~Pipe()
    {
        CloseWriteEnd();
        close(readEnd);
    }
    void CloseWriteEnd()
    {
        if (writeEnd >= 0)
            close(writeEnd);
        writeEnd = -1;
    }
    // Bytes written and not read yet.
    int Unread() const
    {
        int count = -1;
        ioctl(readEnd, FIONREAD, &count);
        return count;
    }
    int readEnd;
    int writeEnd;
};

// An X display on a loopback TCP port that takes a connection and never answers it: a program
// connecting to it stays inside its toolkit's start.
class SilentDisplay
{
public:
    SilentDisplay()
    {
        for (int display = 150; display < 250 && m_Listener < 0; ++display) {
            const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address = {};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(6000 + display));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
                && listen(s, 4) == 0) {
                m_Listener = s;
                m_Name = QStringLiteral("127.0.0.1:%1").arg(display);
            } else {
                close(s);
            }
        }
    }
    ~SilentDisplay()
    {
        for (int fd : {m_Client, m_Listener})
            if (fd >= 0)
                close(fd);
    }
    bool IsOpen() const { return m_Listener >= 0; }
    QString Name() const { return m_Name; }
    // Until a program has connected; false when none has within thirty seconds.
    bool WaitForClient()
    {
        pollfd waiting = {m_Listener, POLLIN, 0};
        if (poll(&waiting, 1, kLimitMs) != 1)
            return false;
        m_Client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        return m_Client >= 0;
    }

private:
    int m_Listener = -1;
    int m_Client = -1;
    QString m_Name;
};

// What a reader delivers, as a receiver on the GUI thread gets it.
struct Received
{
    void Listen(CLineReader& reader)
    {
        QObject::connect(&reader, &CLineReader::lineRead, &context,
                         [this](const QString& line) { lines << line; });
        QObject::connect(&reader, &CLineReader::finished, &context, [this] { ++finished; });
    }
    QObject context;
    QStringList lines;
    int finished = 0;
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
        Pipe input;
        Received got;
        {
            CLineReader reader(input.readEnd);
            got.Listen(reader);
            reader.start();
            for (const QByteArray& piece : c.pieces) {
                ASSERT_EQ(write(input.writeEnd, piece.constData(), static_cast<size_t>(piece.size())),
                          piece.size());
                // Each piece is read on its own before the next is written.
                ASSERT_TRUE(WaitUntil([&] { return input.Unread() == 0; }));
            }
            input.CloseWriteEnd();
            ASSERT_TRUE(WaitUntil([&] { return got.finished > 0; }));
        }
        EXPECT_EQ(got.lines, c.lines);
        EXPECT_EQ(got.finished, 1);
    }
}

// The program connects its window only once its start is done; the reader has read on meanwhile.
TEST_F(GlimmerTest, ALateReceiverGetsTheLastLineAndTheReaderStopsWithTheInputOpen)
{
    Pipe input;
    Received got;
    {
        CLineReader reader(input.readEnd);
        EXPECT_EQ(reader.lastLine(), QString());
        reader.start();
        const QByteArray early = QString::fromUtf8("first\n正在登录系统\n").toUtf8();
        ASSERT_EQ(write(input.writeEnd, early.constData(), static_cast<size_t>(early.size())),
                  early.size());
        ASSERT_TRUE(WaitUntil([&] { return reader.lastLine() == QString::fromUtf8("正在登录系统"); }));
        got.Listen(reader);
        ASSERT_EQ(write(input.writeEnd, "third\n", 6), 6);
        ASSERT_TRUE(WaitUntil([&] { return !got.lines.isEmpty(); }));
        EXPECT_EQ(reader.lastLine(), "third");
        // Destroyed while its input is still open: it must not wait for the end.
    }
    EXPECT_EQ(got.lines, QStringList{"third"});
    EXPECT_EQ(got.finished, 0);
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
        ASSERT_TRUE(glimmer.waitForStarted(kLimitMs));
        glimmer.write(QString::fromUtf8("正在登录系统\n").toUtf8());
        glimmer.write("Importing data\n");
        if (sendQuit)
            glimmer.write("quit\n");
        else
            glimmer.closeWriteChannel();
        ASSERT_TRUE(glimmer.waitForFinished(kLimitMs));
        EXPECT_EQ(glimmer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(glimmer.exitCode(), 0);
    }
}

// The client waits for the program's end before it shows its main window: "quit" must end the
// program even while it is still connecting to its display.
TEST_F(GlimmerTest, ProgramEndsAtOnceWhileItsWindowIsStillComingUp)
{
    for (bool sendQuit : {true, false}) {
        SCOPED_TRACE(sendQuit ? "quit line" : "input closed");
        SilentDisplay display;
        ASSERT_TRUE(display.IsOpen());
        QProcess glimmer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display.Name());
        glimmer.setProcessEnvironment(env);
        glimmer.start(GLIMMER_PROGRAM, QStringList());
        ASSERT_TRUE(glimmer.waitForStarted(kLimitMs));
        glimmer.write("Logging in\n");
        ASSERT_TRUE(display.WaitForClient()) << "the program never connected to its display";
        if (sendQuit)
            glimmer.write("quit\n");
        else
            glimmer.closeWriteChannel();
        const bool ended = glimmer.waitForFinished(kLimitMs);
        if (!ended)
            glimmer.kill();
        ASSERT_TRUE(ended) << "the program waited for its display";
        EXPECT_EQ(glimmer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(glimmer.exitCode(), 0);
    }
}

} // namespace
