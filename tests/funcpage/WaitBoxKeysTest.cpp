// The keys typed while a page's wait box is up, as the window system hands them to the program:
// which the box takes, which are kept for the page it covers and handed to it once the box has
// gone, and which go nowhere. One rule for the keys that press a button (Return, Enter and Esc
// with any modifier, Ctrl+Period): they reach no page, whichever window they were typed into and
// however late they are handled, and the modifiers typed with them go nowhere either. Also the
// typing given to a dialog that follows a question (the screen lock): what was typed for the
// question stays the question's.
#include "WidgetTestSupport.h"

#include "funcpage/WaitBoxKeyKeeper.h"
#include "funcpage/WaitingDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A dialog page with a field that has the keyboard and a default button, and the key presses
// that reached any widget of it.
class Page : public QDialog
{
public:
    explicit Page(QWidget* parent = nullptr) : QDialog(parent)
    {
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setDefault(true);
        layout->addWidget(field);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this] { ++okClicks; });
    }

    QLineEdit* field;
    QPushButton* ok;
    int okClicks = 0;
};

class KeyRecorder : public QObject
{
public:
    explicit KeyRecorder(QWidget* window) : m_pWindow(window) { qApp->installEventFilter(this); }
    ~KeyRecorder() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if ((press || event->type() == QEvent::KeyRelease) && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_pWindow || m_pWindow->isAncestorOf(widget))
                (press ? keys : releases).append(static_cast<QKeyEvent*>(event)->key());
        }
        return false;
    }

    QList<int> keys;
    QList<int> releases;

private:
    QWidget* m_pWindow;
};

struct KeyCase
{
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    bool pressesAButton;
};

const KeyCase kKeys[] = {
    {"a", Qt::Key_A, Qt::NoModifier, "a", false},
    {"Return", Qt::Key_Return, Qt::NoModifier, "\r", true},
    {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, "\r", true},
    {"Enter", Qt::Key_Enter, Qt::NoModifier, "\r", true},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", true},
    {"Shift+keypad Enter", Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier, "\r", true},
    {"Ctrl+keypad Enter", Qt::Key_Enter, Qt::KeypadModifier | Qt::ControlModifier, "\r", true},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", true},
    {"Shift+Escape", Qt::Key_Escape, Qt::ShiftModifier, "\x1b", true},
    {"Ctrl+Period", Qt::Key_Period, Qt::ControlModifier, ".", true},
};

// A press and release as the window system delivers them: queued, then handed over.
void Queue(QWindow* window, const KeyCase& k)
{
    const QString text = QString::fromLatin1(k.text);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, QEvent::KeyPress, k.key, k.modifiers, text);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, QEvent::KeyRelease, k.key, k.modifiers, text);
}

void Type(QWindow* window, const KeyCase& k)
{
    Queue(window, k);
    QWindowSystemInterface::flushWindowSystemEvents();
}

// Alt held over a key, as the window system reports it: the Alt press carries no modifier yet,
// its release carries Alt.
void TypeWithAlt(QWindow* window, const KeyCase& k)
{
    using W = QWindowSystemInterface;
    W::handleKeyEvent<W::AsynchronousDelivery>(window, QEvent::KeyPress, Qt::Key_Alt,
                                               Qt::NoModifier);
    Queue(window, {k.name, k.key, k.modifiers | Qt::AltModifier, k.text, k.pressesAButton});
    W::handleKeyEvent<W::AsynchronousDelivery>(window, QEvent::KeyRelease, Qt::Key_Alt,
                                               Qt::AltModifier);
    W::flushWindowSystemEvents();
}

// Where a key is typed: the window the box covers, the box, the box once it has gone (a key the
// window system still aims at it), or another window of the program that the box blocks.
enum class Into
{
    CoveredWindow,
    Box,
    GoneBox,
    OtherWindow,
};

class WaitBoxKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        m_pPage.reset(new Page);
        m_pPage->show();
        m_pPage->activateWindow();
        m_pPage->field->setFocus();
        m_pPanel.reset(new QWidget);
        m_pPanelField = new QLineEdit(m_pPanel.get());
        m_pPanel->show();
        m_pPanelField->setFocus();
        m_pBox = new WaitingDlg(m_pPage.get());
        m_pBox->setModal(true);
        m_pBox->show();
        ASSERT_EQ(m_pBox, QApplication::activeModalWidget());
    }

    void TearDown() override
    {
        delete m_pBox;
        m_pPanel.reset();
        m_pPage.reset();
    }

    // The box goes, and what its going posted (the hand-over of kept keys) runs.
    void BoxGoes()
    {
        m_pBox->hide();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }

    std::unique_ptr<Page> m_pPage;
    std::unique_ptr<QWidget> m_pPanel;
    QLineEdit* m_pPanelField = nullptr;
    WaitingDlg* m_pBox = nullptr;
};

TEST_F(WaitBoxKeys, OnlyTypingIntoTheCoveredWindowReachesItAndNoKeyThatPressesAButtonReachesAPage)
{
    const struct
    {
        const char* name;
        Into into;
    } intos[] = {{"into the covered window", Into::CoveredWindow},
                 {"into the box", Into::Box},
                 {"into the gone box", Into::GoneBox},
                 {"into another window the box blocks", Into::OtherWindow}};
    for (const auto& into : intos) {
        for (const KeyCase& k : kKeys) {
            SCOPED_TRACE(std::string(k.name) + " " + into.name);
            TearDown();
            SetUp();
            KeyRecorder page(m_pPage.get());
            KeyRecorder panel(m_pPanel.get());
            QSignalSpy rejected(m_pPage.get(), &QDialog::rejected);
            switch (into.into) {
            case Into::CoveredWindow:
                Type(m_pPage->windowHandle(), k);
                BoxGoes();
                break;
            case Into::Box:
                Type(m_pBox->windowHandle(), k);
                BoxGoes();
                break;
            case Into::GoneBox:
                BoxGoes();
                Type(m_pBox->windowHandle(), k);
                QCoreApplication::sendPostedEvents();
                break;
            case Into::OtherWindow:
                Type(m_pPanel->windowHandle(), k);
                BoxGoes();
                break;
            }
            const bool reachesThePage = !k.pressesAButton && into.into != Into::OtherWindow;
            EXPECT_EQ(reachesThePage ? QList<int>{k.key} : QList<int>{}, page.keys);
            EXPECT_EQ(reachesThePage ? QString::fromLatin1(k.text) : QString(),
                      m_pPage->field->text());
            EXPECT_EQ(0, m_pPage->okClicks);
            EXPECT_EQ(0, rejected.count());
            EXPECT_TRUE(m_pPage->isVisible());
            EXPECT_EQ(QList<int>{}, panel.keys) << "the panel's key came while the box blocked it";
            EXPECT_EQ(QString(), m_pPanelField->text());
        }
    }
}

// The box takes no keyboard, so its Esc comes aimed at the window it covers; a box that may be
// given up is given up by it, and the page under it sees no Esc.
TEST_F(WaitBoxKeys, EscapeTypedIntoTheCoveredWindowGivesUpACancelableBox)
{
    m_pBox->setCancelText(QStringLiteral("Cancel"));
    QSignalSpy cancelled(m_pBox, &WaitingDlg::cancelled);
    KeyRecorder page(m_pPage.get());
    Type(m_pPage->windowHandle(), kKeys[7]);
    EXPECT_EQ(1, cancelled.count());
    BoxGoes();
    EXPECT_EQ(QList<int>{}, page.keys);
    EXPECT_TRUE(m_pPage->isVisible());
}

// A key pressed with Alt that presses a button goes nowhere, and the Alt pressed for it goes
// with it: a lone Alt press and release would put the window's menu bar into its keyboard mode,
// and the keys typed next would go to the menu bar. Fixed: the Alt press and release of Alt+keypad
// Enter were kept and handed to the page, whose menu bar then took the letters after them.
TEST_F(WaitBoxKeys, AltTypedWithAKeyThatPressesAButtonLeavesTheMenuBarAlone)
{
    const KeyCase kpEnter = kKeys[4];
    const KeyCase w = {"w", Qt::Key_W, Qt::NoModifier, "w", false};
    for (const Into into : {Into::CoveredWindow, Into::GoneBox}) {
        SCOPED_TRACE(into == Into::CoveredWindow ? "into the covered window" : "into the gone box");
        TearDown();
        SetUp();
        // The program's style, whose menu bars take a lone Alt.
        auto* menuBar = new QMenuBar(m_pPage.get());
        menuBar->setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        menuBar->addMenu(QStringLiteral("Start"))->addAction(QStringLiteral("Lock"));
        m_pPage->layout()->setMenuBar(menuBar);
        KeyRecorder page(m_pPage.get());
        if (into == Into::CoveredWindow) {
            TypeWithAlt(m_pPage->windowHandle(), kpEnter);
            Type(m_pPage->windowHandle(), w);
            BoxGoes();
        } else {
            BoxGoes();
            TypeWithAlt(m_pBox->windowHandle(), kpEnter);
            Type(m_pBox->windowHandle(), w);
            QCoreApplication::sendPostedEvents();
        }
        // A press already handed on when the key came (the box had gone) keeps its release back.
        EXPECT_FALSE(page.releases.contains(Qt::Key_Alt)) << "the Alt went alone to the page";
        if (into == Into::CoveredWindow) {
            EXPECT_FALSE(page.keys.contains(Qt::Key_Alt)) << "the Alt went alone to the page";
        }
        EXPECT_EQ(QStringLiteral("w"), m_pPage->field->text());
        EXPECT_EQ(m_pPage->field, m_pPage->focusWidget());
        EXPECT_EQ(0, m_pPage->okClicks);
    }
}

// The dialog given the typing that follows a question (SendTypingTo), as the screen lock is: made
// before the question, shown once the question has gone; the question is answered by its Return.
class TypingAfterAQuestion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        m_pMain.reset(new QWidget);
        m_pMain->show();
        m_pDialog = new Page(m_pMain.get());
        m_pDialog->setWindowModality(Qt::ApplicationModal);
        WaitBoxKeyKeeper::SendTypingTo(m_pDialog);
        m_pQuestion = new Page(m_pMain.get());
        m_pQuestion->setWindowModality(Qt::ApplicationModal);
        QObject::connect(m_pQuestion->ok, &QPushButton::clicked, m_pQuestion, &QDialog::accept);
        m_pQuestion->show();
        m_pQuestion->field->setFocus();
        ASSERT_EQ(m_pQuestion, QApplication::activeModalWidget());
    }

    void TearDown() override
    {
        delete m_pQuestion;
        delete m_pDialog;
        m_pMain.reset();
        QCoreApplication::sendPostedEvents();
    }

    // The dialog comes up, and what its show posted (the hand-over of the keys held for it) runs.
    void DialogShows()
    {
        m_pDialog->show();
        m_pDialog->field->setFocus();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }

    static void QueueAll(QWindow* window, const std::vector<KeyCase>& keys)
    {
        for (const KeyCase& k : keys)
            Queue(window, k);
    }

    std::unique_ptr<QWidget> m_pMain;
    Page* m_pDialog = nullptr;
    Page* m_pQuestion = nullptr;
};

// The keys typed in one burst after the Return that answers the question, all aimed at the
// question as the window system read them: a key that presses a button, typed twice for the
// question before any typing for the dialog, goes nowhere; the typing and the Return that ends it
// reach the dialog. Both while the dialog is not up yet (the keys are held for it) and once it is.
// Fixed: the second Return of Return Return pressed the lock's Login with an empty password.
TEST_F(TypingAfterAQuestion, AKeyThatPressesAButtonTypedTwiceForTheQuestionReachesNoDialog)
{
    const KeyCase returnKey = kKeys[1];
    const KeyCase a = {"a", Qt::Key_A, Qt::NoModifier, "a", false};
    const KeyCase b = {"b", Qt::Key_B, Qt::NoModifier, "b", false};
    const struct
    {
        const char* name;
        std::vector<KeyCase> after; // after the question's Return, in its burst
        const char* field;          // what the dialog's field then holds
        int okClicks;               // how often its default button was pressed
    } rows[] = {
        {"Return twice", {returnKey}, "", 0},
        {"Return, Shift+keypad Enter", {kKeys[5]}, "", 0},
        {"Return, Escape", {kKeys[7]}, "", 0},
        {"Return, Return, \"ab\", Return", {returnKey, a, b, returnKey}, "ab", 1},
        // What must be left alone: the typing for the dialog, and the Return that ends it.
        {"Return, \"ab\", Return", {a, b, returnKey}, "ab", 1},
    };
    for (const bool held : {true, false}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (held ? ", the dialog not up yet" : ", the dialog up"));
            TearDown();
            SetUp();
            QWindow* aimed = m_pQuestion->windowHandle();
            Queue(aimed, returnKey);
            if (held) {
                QueueAll(aimed, r.after);
                QWindowSystemInterface::flushWindowSystemEvents();
                DialogShows();
            } else {
                QWindowSystemInterface::flushWindowSystemEvents();
                DialogShows();
                QueueAll(aimed, r.after);
                QWindowSystemInterface::flushWindowSystemEvents();
                QCoreApplication::sendPostedEvents();
            }
            EXPECT_EQ(1, m_pQuestion->okClicks);
            EXPECT_TRUE(m_pDialog->isVisible());
            EXPECT_EQ(QLatin1String(r.field), m_pDialog->field->text());
            EXPECT_EQ(r.okClicks, m_pDialog->okClicks);
        }
    }
}

// A key the window system still aims at a window that has gone (the release of the key that
// closed a menu) is held for the dialog; the keys typed into the question meanwhile are the
// question's, and reach it at once. Fixed: they waited behind the held key until the dialog came
// up, and were then lost with the question.
TEST_F(TypingAfterAQuestion, KeysTypedIntoTheQuestionBehindAKeyAimedAtAGoneWindowReachIt)
{
    QWidget gone;
    gone.show();
    gone.hide();
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        gone.windowHandle(), QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QWindowSystemInterface::flushWindowSystemEvents();
    Type(m_pQuestion->windowHandle(), {"y", Qt::Key_Y, Qt::NoModifier, "y", false});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(QStringLiteral("y"), m_pQuestion->field->text());
    Type(m_pQuestion->windowHandle(), kKeys[1]);
    EXPECT_EQ(1, m_pQuestion->okClicks);
    EXPECT_FALSE(m_pQuestion->isVisible());
    DialogShows();
    EXPECT_EQ(QString(), m_pDialog->field->text());
    EXPECT_EQ(0, m_pDialog->okClicks);
}

// A box over a page, with no wait box up: a key the window system aims at the page, which the box
// blocks, once the toolkit has given the box the keyboard, reaches the box (a window manager passes
// the keyboard through the page on its way to a box that opened without it, as the user clicks the
// page). What is left alone: a key aimed at the page before the box has the keyboard (the second
// Return of Return Return, the first of which opened the box) reaches neither. Fixed: the toolkit
// dropped the key typed as the keyboard came back, so the box's Return did not answer it.
TEST(KeysUnderAModalBox, AKeyAimedAtTheBlockedPageReachesTheBoxOnlyOnceItHasTheKeyboard)
{
    widgetTestApp();
    WaitBoxKeyKeeper::Install();
    const KeyCase a = {"a", Qt::Key_A, Qt::NoModifier, "a", false};
    for (const bool boxHasKeyboard : {true, false}) {
        SCOPED_TRACE(boxHasKeyboard ? "the box has the keyboard" : "the box does not have it yet");
        Page page;
        page.show();
        page.activateWindow();
        QWindowSystemInterface::flushWindowSystemEvents();
        ASSERT_EQ(page.windowHandle(), QGuiApplication::focusWindow());
        Page box(&page);
        box.setWindowModality(Qt::ApplicationModal);
        QWindow* aimed = page.windowHandle();
        box.show();
        box.field->setFocus();
        QWindowSystemInterface::flushWindowSystemEvents();
        // Not given yet, the toolkit's keyboard is still with the page.
        if (!boxHasKeyboard)
            QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(aimed);
        ASSERT_EQ(boxHasKeyboard ? box.windowHandle() : aimed, QGuiApplication::focusWindow());
        Queue(aimed, a);
        Queue(aimed, kKeys[1]);
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(boxHasKeyboard ? 1 : 0, box.okClicks);
        EXPECT_EQ(QLatin1String(boxHasKeyboard ? "a" : ""), box.field->text());
        EXPECT_EQ(0, page.okClicks);
        EXPECT_EQ(QString(), page.field->text());
    }
}

} // namespace
