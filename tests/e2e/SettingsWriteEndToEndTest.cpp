// A settings file that refuses the write while its folder takes new files, met by the program
// as main() starts it: the log page's OK says it, though its change waits for a later write,
// and the quit says it once more, naming the file; the file is left as it was.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "app/MainWindow.h"
#include "config/CAppHelper.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "system/LogMaintainDlg.h"
#include "widgets/QluComboBox.h"
#include "widgets/Vyre_MessageBox.h"

#include "Lexa.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace settings_write_e2e {

const unsigned int kLogPageCmd = 0x10207F; // CMDID_LOG_MAINTAIN_SET

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

bool WaitFor(const std::function<bool()>& done, int limitMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// While started, answers every message box that shows with its default button and keeps its
// texts, one entry per box.
class BoxRecorder
{
public:
    BoxRecorder()
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<Vyre_MessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            boxes << LabelTexts(box).join(QLatin1Char('|'));
            QTest::keyClick(box, Qt::Key_Return);
        });
    }
    void Start() { m_Timer.start(); }
    QStringList boxes;

private:
    QTimer m_Timer;
};

// Fixed: with "AppBasicCfg.ini" refusing writes in a folder that took them, the log page's OK
// said nothing: the write was judged by the folder, not tried.
TEST(SettingsWriteEndToEnd, AFileThatRefusesTheWriteIsSaidAtTheLogPagesOkAndAtTheQuit)
{
    BoxRecorder quitBoxes;
    QString ini;
    QString atQuit;
    const QString target = QStringLiteral("gone/AppBasicCfg.ini");
    {
        StartedClient client;
        MainWindow* window = client.window();
        ASSERT_NE(nullptr, window);
        ini = client.app().file(QStringLiteral("AppBasicCfg.ini"));
        atQuit = Text("IDCS_SETTINGS_NOT_WRITTEN_S").arg(CAppHelper::ShownFiles({ini}));
        // A link where the file should be, into a folder that is not there: no write takes it,
        // for any user, while the folder takes new files.
        QFile::remove(ini);
        ASSERT_TRUE(QFile::link(target, ini));
        ASSERT_TRUE(QFileInfo(client.app().path()).isWritable());

        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kLogPageCmd, 0, _tagFunc_Page_Jump_Param());
        LogMaintainDlg* page = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            for (LogMaintainDlg* shown : window->findChildren<LogMaintainDlg*>())
                if (shown->isVisible())
                    page = shown;
            return page != nullptr;
        })) << "the log page did not open";
        page->daysList()->setCurrentIndex(page->daysList()->findData(30));
        bool shown = false;
        QStringList atOk;
        whenMessageBoxShown([&](QWidget* box) {
            atOk = LabelTexts(box);
            shown = true;
            PressBoxButton(box, Vyre_MessageBox::Ok);
        });
        QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("okButton")), Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return shown; })) << "OK said nothing";
        EXPECT_TRUE(atOk.contains(Text("IDCS_DEVC_SAVE_DATA_FAIL"))) << atOk.join(QLatin1Char('|')).toStdString();
        DropPendingAnswers(); // one that found no box would answer the exit question
        EXPECT_EQ(client.app().file(target), QFile::symLinkTarget(ini)) << "the link is left as it was";

        ASSERT_TRUE(client.Close());
        DropPendingAnswers();
        // The application's loop ends, as main()'s does before the window is deleted.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        quitBoxes.Start();
    }
    ASSERT_EQ(1, quitBoxes.boxes.size()) << quitBoxes.boxes.join(QLatin1String(" / ")).toStdString();
    EXPECT_TRUE(quitBoxes.boxes.front().contains(atQuit)) << quitBoxes.boxes.front().toStdString();
}

} // namespace settings_write_e2e
