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
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>


namespace settings_write_e2e {

const unsigned int kLogPageCmd = 0x10207F; // CMDID_LOG_MAINTAIN_SET

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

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
        ASSERT_TRUE(waitFor([&] {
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
        EXPECT_TRUE(waitFor([&] { return shown; })) << "OK said nothing";
        EXPECT_TRUE(atOk.contains(Text("IDCS_DEVC_SAVE_DATA_FAIL"))) << atOk.join(QLatin1Char('|')).toStdString();
        DropPendingAnswers(); // one that found no box would answer the exit question
        EXPECT_EQ(client.app().file(target), QFile::symLinkTarget(ini)) << "the link is left as it was";

        ASSERT_NO_FATAL_FAILURE(client.CloseAsMainDoes(quitBoxes));
    }
    ASSERT_EQ(1, quitBoxes.boxes.size()) << quitBoxes.boxes.join(QLatin1String(" / ")).toStdString();
    EXPECT_TRUE(quitBoxes.boxes.front().contains(atQuit)) << quitBoxes.boxes.front().toStdString();
}

} // namespace settings_write_e2e
