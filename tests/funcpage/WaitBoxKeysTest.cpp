// The keys typed while a page's wait box is up, as the window system hands them to the program:
// which the box takes, which are kept for the page it covers and handed to it once the box has
// gone, and which go nowhere. One rule for the keys that press a button (Return, Enter and Esc
// with any modifier, Ctrl+Period): they reach no page, whichever window they were typed into and
// however late they are handled.
#include "WidgetTestSupport.h"

#include "funcpage/WaitingDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

// A dialog page with a field that has the keyboard and a default button, and the key presses
// that reached any widget of it.
class Page : public QDialog
{
public:
    Page()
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
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_pWindow || m_pWindow->isAncestorOf(widget))
                keys.append(static_cast<QKeyEvent*>(event)->key());
        }
        return false;
    }

    QList<int> keys;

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

    // A press and release as the window system delivers them: queued, then handed over.
    static void Type(QWindow* window, const KeyCase& k)
    {
        const QString text = QString::fromLatin1(k.text);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QEvent::KeyPress, k.key, k.modifiers, text);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QEvent::KeyRelease, k.key, k.modifiers, text);
        QWindowSystemInterface::flushWindowSystemEvents();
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

} // namespace
