// The windows opened over the login window open over it, also where the window manager put the
// login window in its place only after the toolkit had read that place from the server. The test
// takes the manager's part on its own X display and frames each window in the two steps openbox
// takes (into a frame made at the screen's origin, then the frame to the window's place), and
// lets the toolkit read the window's place between them, as it did under openbox when the
// program's start was busy: the toolkit then held the origin for the login window's place.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"
#include "XDriver.h"

#include "app/CAppEntry.h"
#include "app/MainWindow.h"
#include "shell/XServerConnection.h"
#include "widgets/Vyre_MessageBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The manager's turns, on the GUI thread every few milliseconds (in the loops of modal dialogs
// too). A window of the program that took a place in its first step is placed once the toolkit
// has read that place from the server, which is then the frame's: the origin.
class LateFramingManager
{
public:
    explicit LateFramingManager(XDriver& x) : m_X(x)
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Turn(); });
        m_Timer.start();
    }

private:
    void Turn()
    {
        for (const XDriver::FirstStep& step : m_X.ServeWindowManagement()) {
            const auto same = [&](const XDriver::FirstStep& p) { return p.window == step.window; };
            m_Pending.erase(std::remove_if(m_Pending.begin(), m_Pending.end(), same), m_Pending.end());
            m_Pending.push_back(step);
        }
        std::vector<XDriver::FirstStep> waiting;
        for (const XDriver::FirstStep& step : m_Pending) {
            const QWindow* window = XServerConnection::OwnWindow(static_cast<std::uint32_t>(step.window));
            if (step.configured && window && window->position() != QPoint(0, 0))
                waiting.push_back(step);
            else
                m_X.PlaceFrame(step.window);
        }
        m_Pending.swap(waiting);
    }

    XDriver& m_X;
    QTimer m_Timer;
    std::vector<XDriver::FirstStep> m_Pending;
};

std::string RectText(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
           + std::to_string(r.height());
}

} // namespace

// A wrong password: the wait box of the check and the error box that follows open over the login
// window. Fixed: both opened at the screen's top left, where the toolkit held the login window.
TEST(LoginBoxPlacement, TheWaitAndErrorBoxesOfAWrongPasswordOpenOverTheLoginWindow)
{
    XDriver x;
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    ASSERT_TRUE(x.BecomeWindowManager()) << "needs an X display without a window manager";
    TempAppDir app;
    widgetTestApp();
    CAppEntry::RegisterMetaTypes();
    LateFramingManager manager(x);
    auto* window = new MainWindow;
    AnswerRegistration(QStringLiteral("admin"), QStringLiteral("Secret1"));

    QRect login, box, wait;
    bool boxShown = false;
    whenDialogShown("LoginDlg", [&](QWidget* dialog) {
        const auto id = static_cast<unsigned long>(dialog->winId());
        EXPECT_TRUE(waitFor([&] { return x.Viewable(id); })) << "the login window never showed on the screen";
        // A user types once the window shows; by then the toolkit has heard where it stands,
        // which the boxes opened over it are placed from.
        EXPECT_TRUE(waitFor([&] { return dialog->geometry().topLeft() == x.FrameOf(id).topLeft(); }))
            << "the toolkit never learnt the login window's place: it holds " << dialog->x() << ","
            << dialog->y();
        login = x.FrameOf(id);
        whenMessageBoxShown([&, dialog](QWidget* error) {
            boxShown = true;
            EXPECT_TRUE(waitFor([&] { return x.Viewable(static_cast<unsigned long>(error->winId())); }))
                << "the error box never showed on the screen";
            box = x.FrameOf(static_cast<unsigned long>(error->winId()));
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QStringLiteral(QV_TEST_BINARY_DIR "/tests/shell_screens/login_wrong_password.png"));
            if (QWidget* waitBox = dialog->findChild<QWidget*>(QStringLiteral("waitBox")))
                wait = x.FrameOf(static_cast<unsigned long>(waitBox->winId()));
            AnswerLogin(QStringLiteral("admin"), QStringLiteral("Secret1"));
            PressBoxButton(error, Vyre_MessageBox::Ok);
        });
        dialog->findChild<QComboBox*>(QStringLiteral("nameCombo"))->setEditText(QStringLiteral("admin"));
        auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
        password->setText(QStringLiteral("Wrong1"));
        QTest::keyClick(password, Qt::Key_Return);
    });
    EXPECT_TRUE(window->Initial());
    EXPECT_TRUE(boxShown) << "no error box for the wrong password";

    ASSERT_FALSE(login.isEmpty());
    const struct
    {
        const char* name;
        QRect rect;
    } opened[] = {{"the wait box", wait}, {"the error box", box}};
    for (const auto& each : opened)
        EXPECT_TRUE(login.contains(each.rect.center()))
            << each.name << " at " << RectText(each.rect) << ", the login window at " << RectText(login);
    delete window;
    RestoreTestLanguage();
}
