// The settings pages: what each stores in its item and in "AppBasicCfg.ini", the values they
// keep or refuse, the manual alarm output page's checks and box, the export and import pages,
// and the settings index's tiles.
#include "BoxAnswerer.h"
#include "ReadableText.h"
#include "WardenTestSupport.h"
#include "WidgetTestSupport.h"

#include "config/CAppBasicConfig.h"
#include "config/CAppHelper.h"
#include "config/CCfgItemFactory_MC.h"
#include "config/CCfgItem_ManualTriggerAlarmSet.h"
#include "config/CCfgItem_PathSet.h"
#include "config/CLocalConfigManager.h"
#include "system/AlarmOutItem.h"
#include "system/BackupCfgDlg.h"
#include "system/BackupPathSetDlg.h"
#include "system/CExImportDataManager.h"
#include "system/CapturePathSetDlg.h"
#include "system/LocalSettingStore.h"
#include "system/LogMaintainDlg.h"
#include "system/MonitorSpotAlarmOutWnd.h"
#include "system/ResumeCfgDlg.h"
#include "system/SetCaptureDefaultNumberDlg.h"
#include "system/SystemConfigBodyDlg.h"
#include "system/SystemManualTriggerCmdDlg.h"
#include "system/SystemStartAndMainTainDlg.h"
#include "system/VideoFrameAndTitleDisplayDlg.h"
#include "funcpage/FuncPaneCfgReader.h"
#include "funcpage/LinkBoard.h"
#include "funcpage/LinkButton.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include "CFieldText.h"
#include "CSingleton.h"
#include "Lexa.h"
#include "Tessel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Drives the settings pages against an application folder that lasts for one test. The fixture
// points the program's path helpers at that folder and loads the configuration; a test then sets a
// page's controls, runs its slot_Enter and reads the result back, from the item through
// LocalSettingStore::ReadItem and from the text of "AppBasicCfg.ini". The two can differ, since a
// change may be in force before it is written. Small subclasses replace the file dialogs,
// questions and restart with fixed answers, and a BoxWatcher has to be alive before the call that
// may open a message box.
QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// While it lives, closes every message box whose loop runs and keeps its texts.
class BoxWatcher
{
public:
    // Declared before m_Answerer on purpose: members are built in order and destroyed in reverse,
    // so the list exists for as long as the callback below can append to it.
    QStringList texts;

private:
    const BoxAnswerer m_Answerer{"Vyre_MessageBox", [this](QWidget* box) {
        // Takes the text of each label in the box, not just the message, so the tests look for a
        // text with contains() or ask whether the list is empty, rather than compare the whole
        // list.
        for (QLabel* label : box->findChildren<QLabel*>())
            texts << label->text();
        // Closed after the texts are read; the call that opened the box can then go on and return
        // to the test.
        box->close();
    }};
};

// The name check handed to FuncPaneCfgReader. It accepts names that begin with "CMDID_" except
// one, which gives the index test a well-formed name that must still be left out.
bool KnownPage(const QString& name)
{
    return name.startsWith(QLatin1String("CMDID_")) && name != QLatin1String("CMDID_NO_SUCH_PAGE");
}

// gtest builds a new fixture object for each test, so each one starts with an empty folder and its
// own factory, while the configuration manager and the path helpers are shared by the process and
// have to be set up and undone by hand.
class SettingsPagesTest : public warden_test::WardenTest
{
protected:
    // The order matters: both path settings come before LoadConfig, so that the configuration is
    // looked for in the temporary folder, and Initial comes before LoadConfig because it hands
    // over the factory.
    void SetUp() override
    {
        widgetTestApp();
        warden_test::WardenTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no page is run without a
        // folder of its own.
        ASSERT_TRUE(m_App.isValid());
        CAppHelper::SetApplicationDir(m_App.path());
        TESSEL_SetExePath(m_App.path().toUtf8().constData());
        // The manager is given the address of a fixture member, so it must be released before the
        // fixture is destroyed; TearDown does that while m_Factory is still alive.
        CLocalConfigManager::GetInstance()->Initial(&m_Factory);
        CLocalConfigManager::GetInstance()->LoadConfig();
    }
    // Undoes SetUp from the inside out: the manager goes first, while the factory and the folder
    // still exist, then the application folder is reset, because m_App removes its directory when
    // the fixture is destroyed.
    void TearDown() override
    {
        CLocalConfigManager::GetInstance()->Quit();
        CLocalConfigManager::ReleaseInstance();
        CAppHelper::SetApplicationDir(QString());
        warden_test::WardenTest::TearDown();
    }

    QString Ini() const { return m_App.filePath(QStringLiteral("AppBasicCfg.ini")); }
    // Reads the file afresh on each call. A file that cannot be opened gives an empty array, so a
    // check that a text is absent passes for a missing file too; pair it with a check that some
    // other text is present.
    QByteArray IniText() const
    {
        QFile file(Ini());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Also takes a plain QWidget, for the tables of pages. The size is set before showing so that
    // the first layout already has it.
    template <typename Page>
    static void Show(Page& page)
    {
        page.resize(1200, 700);
        page.show();
        // Lets the events posted by showing and resizing be handled before the test reads the
        // controls or their geometry.
        QCoreApplication::processEvents();
    }
    // Reads the folders from item 266, not from the file, so it shows what is in force even when
    // the last write failed.
    _tagPath_Info Paths()
    {
        _tagPath_Info paths;
        // Zeroed first, so a field that xmlExplain leaves alone reads as empty and not as stray
        // memory.
        std::memset(&paths, 0, sizeof(paths));
        QDomDocument doc;
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not
        // compile in a function that returns one.
        EXPECT_TRUE(LocalSettingStore::ReadItem(266, doc));
        CCfgItem_PathSet::xmlExplain(paths, doc);
        return paths;
    }

    QTemporaryDir m_App;
    CCfgItemFactory_MC m_Factory;
};

// A folder page that answers its dialog with a given folder.
template <typename Base>
class Folder : public Base
{
public:
    // No parent, so the page is a window of its own. The using line below makes slot_Enter
    // callable from the tests directly.
    Folder() : Base(nullptr) {}
    // What the next slot_browse receives; left empty, it stands for a cancelled dialog.
    QString answer;
    using Base::slot_Enter;

protected:
    // slot_browse gets its folder here, so no real dialog opens and waits for a user.
    QString askPath() override { return answer; }
};

TEST_F(SettingsPagesTest, EachFolderPageChangesItsOwnPathAndEndsItWithASlash)
{
    // Three different folders, so that a page that writes to the wrong field is caught by the
    // value it replaces.
    _tagPath_Info start;
    std::memset(&start, 0, sizeof(start));
    CFieldText::Write(start.szBackupPath, QStringLiteral("/first/"));
    CFieldText::Write(start.szRecordPath, QStringLiteral("/second/"));
    CFieldText::Write(start.szCapturePath, QStringLiteral("/third/"));
    LocalSettingStore::Store(start, 0x20003, false);

    Folder<BackupPathSetDlg> backup;
    Folder<CapturePathSetDlg> capture;
    Show(backup);
    // The backup page works on szRecordPath, not on szBackupPath: it shows "/second/" here, and
    // "/first/" has to survive both pages.
    EXPECT_EQ(QStringLiteral("/second/"), backup.pathEdit()->text());
    EXPECT_TRUE(backup.okButton()->isEnabled());
    // Given without a slash, so the one read back below was added by slot_Enter; the capture
    // page's "/pictures/" further down already ends in one.
    backup.answer = QStringLiteral("/media/backup");
    backup.slot_browse();
    backup.slot_Enter();
    _tagPath_Info paths = Paths();
    EXPECT_EQ(QStringLiteral("/first/"), CFieldText::Read(paths.szBackupPath));
    EXPECT_EQ(QStringLiteral("/media/backup/"), CFieldText::Read(paths.szRecordPath));
    EXPECT_EQ(QStringLiteral("/third/"), CFieldText::Read(paths.szCapturePath));
    EXPECT_TRUE(IniText().contains("/media/backup/")) << "every item is written";

    Show(capture);
    EXPECT_EQ(QStringLiteral("/third/"), capture.pathEdit()->text());
    capture.answer = QStringLiteral("/pictures/");
    capture.slot_browse();
    capture.slot_Enter();
    // The capture page was built before the backup page saved. If it stored a copy of the folders
    // taken in its constructor, szRecordPath would fall back to "/second/" here.
    paths = Paths();
    EXPECT_EQ(QStringLiteral("/first/"), CFieldText::Read(paths.szBackupPath));
    EXPECT_EQ(QStringLiteral("/media/backup/"), CFieldText::Read(paths.szRecordPath));
    EXPECT_EQ(QStringLiteral("/pictures/"), CFieldText::Read(paths.szCapturePath)) << "not doubled";

    // A cancelled dialog keeps the text but disables OK.
    capture.answer.clear();
    capture.slot_browse();
    EXPECT_EQ(QStringLiteral("/pictures/"), capture.pathEdit()->text());
    EXPECT_FALSE(capture.okButton()->isEnabled());

    // 254 bytes and the slash fit the 256-byte field with its end; one more does not.
    const struct
    {
        int length;
        bool stored;
    } lengths[] = {{254, true}, {255, false}};
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.length);
        // A slash and length - 1 letters, all ASCII, so characters and bytes count alike: 254
        // gives 254 + 1 for the added slash + 1 for the end = 256, and 255 gives 257.
        const QString folder = QStringLiteral("/") + QString(c.length - 1, QLatin1Char('a'));
        capture.answer = folder;
        capture.slot_browse();
        // A new watcher for each round, so a message from one case cannot count for the next.
        BoxWatcher box;
        capture.slot_Enter();
        // Works both ways: for 255 the stored folder must differ from the one asked for, and it
        // does because the 254-byte folder of the round before is still there.
        EXPECT_EQ(c.stored, CFieldText::Read(Paths().szCapturePath) == folder + QLatin1Char('/'));
        EXPECT_EQ(c.stored, box.texts.isEmpty());
    }
}

TEST_F(SettingsPagesTest, TheLogPageChangesTheItemButNotTheFile)
{
    LogMaintainDlg page(nullptr);
    Show(page);
    // findData gives -1 for a missing entry, and setCurrentIndex(-1) would quietly clear the
    // choice, so the entry is checked first.
    ASSERT_GE(page.daysList()->findData(30), 0);
    page.daysList()->setCurrentIndex(page.daysList()->findData(30));
    // Called by name, which works whatever the slot's access. Page and test share a thread, so the
    // call is direct and the item is already changed when the next line reads it.
    QMetaObject::invokeMethod(&page, "slot_Enter");
    QDomDocument doc;
    QString days;
    ASSERT_TRUE(LocalSettingStore::ReadItem(269, doc));
    ASSERT_TRUE(LocalSettingStore::ElementText(doc, "LogLiveDays", days));
    EXPECT_EQ(QStringLiteral("30"), days);
    // This would also hold for a missing file; the check after SaveAllConfig shows that the text
    // is found once it is written.
    EXPECT_FALSE(IniText().contains("LogLiveDays=30"));
    CLocalConfigManager::GetInstance()->SaveAllConfig();
    EXPECT_TRUE(IniText().contains("LogLiveDays=30")) << "the next save of all items writes it";
}

// Fixed: a settings file that could not be written was taken for saved without a word.
TEST_F(SettingsPagesTest, ASettingsFileThatCannotBeWrittenIsSaidAndTheChangeStaysInForce)
{
    // A regular file of this name would make mkpath fail, so it goes first; the result is not
    // checked because the file need not exist yet.
    QFile::remove(Ini());
    // A folder cannot be opened for writing by any user, whereas read-only permissions would not
    // stop a test run as root.
    ASSERT_TRUE(QDir().mkpath(Ini())); // a folder where the file should be
    SetCaptureDefaultNumberDlg snaps(nullptr);
    Folder<CapturePathSetDlg> capture;
    LogMaintainDlg log(nullptr);
    Show(snaps);
    Show(capture);
    Show(log);
    snaps.countList()->setCurrentIndex(snaps.countList()->findText(QStringLiteral("3")));
    capture.answer = QStringLiteral("/pictures");
    capture.slot_browse();
    log.daysList()->setCurrentIndex(log.daysList()->findData(15));
    // The log page writes nothing, but the file that would take its change later cannot: said
    // the same way (fixed: it was not).
    const struct
    {
        const char* name;
        // A function for each page, because slot_Enter is public on the Folder subclass and is
        // reached by name on the other two.
        std::function<void()> ok;
    } pages[] = {
        {"snapshot count", [&] { QMetaObject::invokeMethod(&snaps, "slot_Enter"); }},
        {"snapshot folder", [&] { capture.slot_Enter(); }},
        {"log days: no write asked", [&] { QMetaObject::invokeMethod(&log, "slot_Enter"); }},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        // Made anew for each page, so the failure message has to come from this page's own OK.
        BoxWatcher box;
        p.ok();
        EXPECT_TRUE(box.texts.contains(Text("IDCS_DEVC_SAVE_DATA_FAIL")))
            << box.texts.join(QLatin1Char('|')).toStdString();
    }
    // In force all the same, and written by the next write of all items.
    QDomDocument doc;
    QString count;
    ASSERT_TRUE(LocalSettingStore::ReadItem(264, doc));
    ASSERT_TRUE(LocalSettingStore::ElementText(doc, "Snap_Frame_Count", count));
    EXPECT_EQ(QStringLiteral("3"), count);
    // The folder is in force with its slash added, although the write that should have followed
    // failed.
    EXPECT_EQ(QStringLiteral("/pictures/"), CFieldText::Read(Paths().szCapturePath));
    QString days;
    ASSERT_TRUE(LocalSettingStore::ReadItem(269, doc));
    ASSERT_TRUE(LocalSettingStore::ElementText(doc, "LogLiveDays", days));
    EXPECT_EQ(QStringLiteral("15"), days);
    // rmdir takes only an empty folder, so this also fails if one of the saves left something
    // inside it.
    ASSERT_TRUE(QDir().rmdir(Ini()));
    // With the obstacle gone, one save of all items must write both the refused snapshot folder
    // and the log days that were not due for writing.
    EXPECT_EQ(1, CLocalConfigManager::GetInstance()->SaveAllConfig());
    EXPECT_TRUE(IniText().contains("/pictures/"));
    EXPECT_TRUE(IniText().contains("LogLiveDays=15"));
}

// Fixed: with "AppBasicCfg.ini" refusing writes in a folder that takes them, the log page's OK
// said nothing: the write its change waits for was judged by the folder, not tried. Every
// settings page says it the same way; the values stay in force, the file as it was, and the
// save after the file is mended writes them.
TEST_F(SettingsPagesTest, ASettingsFileThatRefusesTheWriteInAWritableFolderIsSaidByEveryPage)
{
    // A link where the file should be, into a folder that is not there: no write takes it, for
    // any user, while the folder takes new files.
    QFile::remove(Ini());
    // Relative, so it is resolved from the link's own folder. "gone" does not exist there, so
    // opening the link for writing cannot create the file.
    const QString target = QStringLiteral("gone/AppBasicCfg.ini");
    ASSERT_TRUE(QFile::link(target, Ini()));
    // Guards the point of the test: if the folder refused writes too, a page that judged only by
    // the folder would pass.
    ASSERT_TRUE(QFileInfo(m_App.path()).isWritable());

    SetCaptureDefaultNumberDlg snaps(nullptr);
    Folder<CapturePathSetDlg> capture;
    Folder<BackupPathSetDlg> backup;
    VideoFrameAndTitleDisplayDlg video(nullptr);
    SystemStartAndMainTainDlg maintain(nullptr);
    SystemManualTriggerCmdDlg trigger(nullptr);
    LogMaintainDlg log(nullptr);
    const struct
    {
        const char* name;
        QWidget* page;
        // Makes one change that the page's own checks accept, so that OK gets as far as the write.
        // The manual output page is switched off for this, since it then needs neither a name nor
        // an output.
        std::function<void()> choose;
    } pages[] = {
        {"snapshot count", &snaps,
         [&] { snaps.countList()->setCurrentIndex(snaps.countList()->findText(QStringLiteral("3"))); }},
        {"snapshot folder", &capture,
         [&] {
             capture.answer = QStringLiteral("/pictures");
             capture.slot_browse();
         }},
        {"backup folder", &backup,
         [&] {
             backup.answer = QStringLiteral("/media/backup");
             backup.slot_browse();
         }},
        {"video title", &video, [&] { video.titleList()->setCurrentIndex(2); }},
        {"start-up and maintenance", &maintain, [&] { maintain.userEdit()->setText(QStringLiteral("night")); }},
        {"manual alarm output", &trigger, [&] { trigger.enableBox()->setChecked(false); }},
        {"log days: its change waits for the next write", &log,
         [&] { log.daysList()->setCurrentIndex(log.daysList()->findData(15)); }},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        // Shown before the choice is made, because a page that loads its stored values on showing
        // would overwrite an earlier choice.
        Show(*p.page);
        p.choose();
        BoxWatcher box;
        // Clicks the real button, so its connection to the slot is tested as well. All seven pages
        // must name it "okButton"; in the folder pages it is the browse step that leaves it
        // enabled.
        QTest::mouseClick(p.page->findChild<QWidget*>(QStringLiteral("okButton")), Qt::LeftButton);
        EXPECT_TRUE(box.texts.contains(Text("IDCS_DEVC_SAVE_DATA_FAIL")))
            << box.texts.join(QLatin1Char('|')).toStdString();
        // symLinkTarget gives an absolute path, hence the comparison with filePath(target). A save
        // that wrote a new file and renamed it over the link would fail here.
        EXPECT_EQ(m_App.filePath(target), QFile::symLinkTarget(Ini())) << "the link is left as it was";
    }
    QDomDocument doc;
    QString days;
    ASSERT_TRUE(LocalSettingStore::ReadItem(269, doc));
    ASSERT_TRUE(LocalSettingStore::ElementText(doc, "LogLiveDays", days));
    EXPECT_EQ(QStringLiteral("15"), days) << "in force all the same";

    // Removes the link itself, not what it points to, so the next save can create an ordinary
    // file.
    ASSERT_TRUE(QFile::remove(Ini()));
    EXPECT_EQ(1, CLocalConfigManager::GetInstance()->SaveAllConfig());
    for (const char* written : {"LogLiveDays=15", "/pictures/", "/media/backup/", "night"})
        EXPECT_TRUE(IniText().contains(written)) << written;
}

TEST_F(SettingsPagesTest, AStoredValueOutsideItsListIsKept)
{
    {
        // Stored before the pages are built, so that they find the values when they load. 12, 10
        // and 9 are missing from the lists of their pages, as the index checks below confirm.
        _tagSnap_Frame_Num snaps = {12};
        LocalSettingStore::Store(snaps, 0x20001, false);
        _tagLocal_Log_Maintian_Param log = {10};
        LocalSettingStore::Store(log, 0x2000C, false);
        _tagServer_Start_Maintain_Param maintain;
        std::memset(&maintain, 0, sizeof(maintain));
        maintain.nRestartPC = 1;
        maintain.nIntervalDay = 9;
        LocalSettingStore::Store(maintain, 0x2000B, false);
    }
    SetCaptureDefaultNumberDlg snaps(nullptr);
    // -1 is Qt's index for no selection: the page shows no choice rather than a wrong one.
    EXPECT_EQ(-1, snaps.countList()->currentIndex());
    // OK with nothing selected must leave the item alone. The data of an empty selection converts
    // to 0, so storing it blindly would replace the 12.
    QMetaObject::invokeMethod(&snaps, "slot_Enter");
    LogMaintainDlg log(nullptr);
    Show(log);
    EXPECT_EQ(-1, log.daysList()->currentIndex());
    QMetaObject::invokeMethod(&log, "slot_Enter");
    SystemStartAndMainTainDlg maintain(nullptr);
    Show(maintain);
    EXPECT_EQ(-1, maintain.intervalList()->currentIndex());
    QMetaObject::invokeMethod(&maintain, "slot_Enter");

    QDomDocument doc;
    QString value;
    ASSERT_TRUE(LocalSettingStore::ReadItem(264, doc));
    ASSERT_TRUE(LocalSettingStore::ElementText(doc, "Snap_Frame_Count", value));
    EXPECT_EQ(QStringLiteral("12"), value);
    // Cleared so that nothing left from the item read before can answer for the next one.
    doc.clear();
    ASSERT_TRUE(LocalSettingStore::ReadItem(269, doc));
    ASSERT_TRUE(LocalSettingStore::ElementText(doc, "LogLiveDays", value));
    EXPECT_EQ(QStringLiteral("10"), value);
    doc.clear();
    ASSERT_TRUE(LocalSettingStore::ReadItem(267, doc));
    ASSERT_TRUE(LocalSettingStore::ElementText(doc, "Interval_day", value));
    EXPECT_EQ(QStringLiteral("9"), value);
}

TEST_F(SettingsPagesTest, TheStartUpPageMasksThePasswordKeepsItOutOfTheIniAndRefusesLongTexts)
{
    SystemStartAndMainTainDlg page(nullptr);
    Show(page);
    EXPECT_EQ(QLineEdit::Password, page.passwordEdit()->echoMode());
    page.autoRebootBox()->setChecked(false);
    // The casts give the list one element type; without them the four different widget classes
    // could not be deduced as one list.
    for (QWidget* w : {static_cast<QWidget*>(page.userEdit()), static_cast<QWidget*>(page.passwordEdit()),
                       static_cast<QWidget*>(page.intervalList()), static_cast<QWidget*>(page.timeEdit())})
        EXPECT_FALSE(w->isEnabled());
    page.autoRebootBox()->setChecked(true);
    EXPECT_TRUE(page.userEdit()->isEnabled());

    // 63 bytes are taken and 64 refused, for the name and the password alike. Each refused case
    // has one text that is too long and one that would fit, so it is the whole save that has to be
    // refused.
    const struct
    {
        const char* name;
        QString user;
        QString password;
        bool stored;
    } cases[] = {
        {"63 bytes each", QString(63, QLatin1Char('u')), QString(63, QLatin1Char('p')), true},
        {"a user name of 64 bytes", QString(64, QLatin1Char('v')), QStringLiteral("pw"), false},
        {"a password of 64 bytes", QStringLiteral("w"), QString(64, QLatin1Char('q')), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page.userEdit()->setText(c.user);
        page.passwordEdit()->setText(c.password);
        BoxWatcher box;
        QMetaObject::invokeMethod(&page, "slot_Enter");
        QDomDocument doc;
        QString user;
        ASSERT_TRUE(LocalSettingStore::ReadItem(267, doc));
        ASSERT_TRUE(LocalSettingStore::ElementText(doc, "userName", user));
        // In the last case the name "w" would fit by itself, yet it must not be stored: the 63
        // letters of the first case have to be there still.
        EXPECT_EQ(c.stored, user == c.user);
        EXPECT_EQ(c.stored, box.texts.isEmpty());
    }
    // Shows that the file was written and can be read; without this the password check below would
    // pass on a missing file.
    EXPECT_TRUE(IniText().contains(QByteArray(63, 'u')));
    EXPECT_FALSE(IniText().contains(QByteArray(63, 'p'))) << "the password stays out of the file";
}

TEST_F(SettingsPagesTest, AlarmOutputsAreExclusiveAndLaidOutInRowsOfThree)
{
    MonitorSpotAlarmOutWnd box(nullptr);
    // Three rows of 25 fill the height of 75. Item i sits at x = 5 + 150 * (i % 3) and y = 25 * (i
    // / 3), so item 2 is at 305, 0 and item 9 at 5, 75, just under the box.
    box.resize(500, 75);
    // Indexes count from 0 and the labels from 1, so index 9 carries the number 10.
    for (int i = 0; i < 10; ++i)
        box.addItem(i, Text("IDCS_ALARM_OUT_D").arg(i + 1));
    box.adjustItems();
    ASSERT_EQ(10, box.items().size());
    EXPECT_EQ(QRect(5, 0, 150, 25), box.items().at(0)->geometry());
    EXPECT_EQ(QRect(305, 0, 150, 25), box.items().at(2)->geometry());
    EXPECT_EQ(QRect(5, 75, 150, 25), box.items().at(9)->geometry()) << "the fourth row is below the box";
    EXPECT_EQ(Text("IDCS_ALARM_OUT_D").arg(10), box.items().at(9)->text());

    // Checking item 4 must clear item 1 without further help from the caller.
    box.items().at(1)->setChecked(true);
    box.items().at(4)->setChecked(true);
    EXPECT_EQ(4, box.checkedIndex());
    EXPECT_FALSE(box.items().at(1)->isChecked());
    // The checked item can also be switched off, leaving none, which an exclusive QButtonGroup
    // would not allow.
    box.items().at(4)->setChecked(false);
    EXPECT_EQ(-1, box.checkedIndex());
}

TEST_F(SettingsPagesTest, TheManualOutputPageChecksOnlyWhileEnabled)
{
    CConfigPack pack;
    const unsigned int device = TESSEL_CreateDev(pack, 0, 0x102, "Gate", "127.0.0.1", 6036, "admin", "123456", 2,
                                                 4, 0, 4, ZORM_DEFINE::ULMO_STREAM_TYPE(2), nullptr, 0, 0);
    ASSERT_NE(0u, device);
    // Done before the page is built, so that the device is there when the page fills its list.
    GARNET_UpdateNodeInfo(&pack);

    SystemManualTriggerCmdDlg page(nullptr);
    Show(page);
    ASSERT_EQ(1, page.deviceList()->count());
    EXPECT_EQ(4, page.alarmOutBox()->items().size());
    EXPECT_FALSE(page.nameEdit()->isEnabled());
    EXPECT_EQ(Text("IDCS_CURRENT_TRIGGER_ALARM_INFO_NULL"), page.infoLabel()->text());

    // The order counts: the two refused cases come first, and the complete one comes last because
    // its values are what the page must show again after the loop.
    const struct
    {
        const char* name;
        bool enable;
        QString text;
        int output;
        const char* error;
    } cases[] = {
        {"enabled without a name", true, QStringLiteral("   "), 1, "IDCS_PROMPT_ALARM_OUT_EMPTY"},
        {"enabled without an output", true, QStringLiteral("Siren"), -1, "IDCS_PROMPT_SELECT_ALARM_OUTPUT"},
        {"disabled without anything", false, QString(), -1, nullptr},
        {"enabled and complete", true, QStringLiteral("  Siren  "), 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page.enableBox()->setChecked(c.enable);
        page.nameEdit()->setText(c.text);
        // -1 clears the choice of the round before; otherwise output 1 from the first case would
        // still be checked in the second, and its error would not appear.
        page.alarmOutBox()->checkIndex(c.output);
        BoxWatcher box;
        QMetaObject::invokeMethod(&page, "slot_Enter");
        if (c.error) {
            EXPECT_TRUE(box.texts.contains(Text(c.error))) << box.texts.join(QLatin1Char('|')).toStdString();
            // A refused save has nothing new to read back, so the checks on the stored item are
            // passed over.
            continue;
        }
        EXPECT_TRUE(box.texts.isEmpty());
        _tagAlarm_Manual_Trigger_Param stored;
        std::memset(&stored, 0, sizeof(stored));
        QDomDocument doc;
        ASSERT_TRUE(LocalSettingStore::ReadItem(268, doc));
        ASSERT_TRUE(CCfgItem_ManualTriggerAlarmSet::xmlExplain(stored, doc));
        EXPECT_EQ(c.enable ? 1 : 0, stored.nEnable);
        // Holds for the disabled case too: -1 is stored as it is, not turned into output 0.
        EXPECT_EQ(c.output, stored.nAlarmOutIndex);
        EXPECT_EQ(c.text.trimmed(), CFieldText::Read(stored.szAlarmName));
        EXPECT_EQ(device, stored.dwDeviceID);
    }
    // Shown again: the stored choice and the line that names it.
    page.hide();
    Show(page);
    EXPECT_TRUE(page.enableBox()->isChecked());
    EXPECT_EQ(2, page.alarmOutBox()->checkedIndex());
    // The line counts outputs from 1: the stored index 2 is named as 3.
    EXPECT_EQ(Text("IDCS_CURRENT_TRIGGER_ALARM_INFO_S_D").arg(page.deviceList()->currentText()).arg(3),
              page.infoLabel()->text());
}

// The export and import pages with their dialogs and questions answered.
class ExportPage : public BackupCfgDlg
{
public:
    ExportPage() : BackupCfgDlg(nullptr) {}
    QString answer;
    // Results go through showResult and land here, while message boxes go to a BoxWatcher, so a
    // test can tell which way the page spoke.
    QStringList notes;
    using BackupCfgDlg::slot_Enter;

protected:
    QString askPath() override { return answer; }
    void showResult(const QString& text) override { notes << text; }
};

class ImportPage : public ResumeCfgDlg
{
public:
    ImportPage() : ResumeCfgDlg(nullptr) {}
    QString answer;
    // The answer to the restart question; no unless a test says otherwise.
    bool yes = false;
    int restarts = 0;
    using ResumeCfgDlg::slot_Enter;

protected:
    QString askPath() override { return answer; }
    bool confirmRestart() override { return yes; }
    // Only counted, so the test process goes on and can check that a restart was asked for.
    void restartProgram() override { ++restarts; }
};

TEST_F(SettingsPagesTest, ExportAndImportPages)
{
    // The logged-in user must exist in the user store, because the import request checked at the
    // end carries the name "adam".
    warden_test::ApplyUsers({warden_test::User(8, "adam", warden_test::LEVEL_ADMIN, "hash")});
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(8);
    QFile app(CAppHelper::GetAppBasicConfigFile());
    ASSERT_TRUE(app.open(QIODevice::WriteOnly));
    app.write("[history]\n");
    app.close();

    ExportPage exporter;
    Show(exporter);
    // Nothing can be exported until a file is chosen, and a cancelled dialog further down disables
    // OK again although the path stays visible.
    EXPECT_FALSE(exporter.okButton()->isEnabled());
    const QString file = m_App.filePath(QStringLiteral("out.dat"));
    exporter.answer = file;
    exporter.slot_browse();
    EXPECT_TRUE(exporter.okButton()->isEnabled());
    exporter.answer.clear();
    exporter.slot_browse();
    EXPECT_EQ(file, exporter.pathEdit()->text()) << "a cancelled dialog keeps the path";
    EXPECT_FALSE(exporter.okButton()->isEnabled());
    exporter.answer = file;
    exporter.slot_browse();
    exporter.slot_Enter();
    // Compared as a whole list, so a second note would fail as well.
    EXPECT_EQ(QStringList{Text("IDCS_FILE_EXPORT_SUCCESS")}, exporter.notes);
    EXPECT_TRUE(QFile::exists(file));
    // The path is emptied after an export, so a further one needs a new choice.
    EXPECT_TRUE(exporter.pathEdit()->text().isEmpty());

    QFile version3(m_App.filePath(QStringLiteral("v3.dat")));
    {
        QFile source(file);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        // The rest of the copy is a genuine export, so its refusal can be due only to this byte.
        bytes[8] = 3;
        ASSERT_TRUE(version3.open(QIODevice::WriteOnly));
        version3.write(bytes);
        version3.close();
    }
    // The version 3 file is tried with the answer yes, which shows that the file stops the import
    // and not the answer.
    const struct
    {
        const char* name;
        QString path;
        bool yes;
        bool recorded;
    } cases[] = {
        {"format version 3: no message, nothing recorded", version3.fileName(), true, false},
        {"answered no", file, false, false},
        {"answered yes", file, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the request a previous case may have left, which would otherwise be read as this
        // case's result.
        QFile::remove(CExImportDataManager::RequestFilePath());
        ImportPage importer;
        Show(importer);
        importer.answer = c.path;
        importer.slot_browse();
        importer.yes = c.yes;
        BoxWatcher box;
        importer.slot_Enter();
        EXPECT_TRUE(box.texts.isEmpty());
        _IMPORT_INFO_ info;
        // Asked through a manager made here, apart from the page, so the answer has to come from
        // what the import recorded.
        EXPECT_EQ(c.recorded, CExImportDataManager().GetResumeCfg(info));
        EXPECT_EQ(c.recorded ? 1 : 0, importer.restarts);
        if (c.recorded) {
            EXPECT_EQ(file, info.strPath);
            EXPECT_EQ(QStringLiteral("adam"), info.strUserName);
        }
    }
}

// Fixed: an export whose settings could not be written first copied the settings as they were
// last written and was called done. Nothing is exported, and the note names the file.
TEST_F(SettingsPagesTest, AnExportWhoseSettingsCannotBeWrittenFirstIsNotMade)
{
    // Present so that the blocked settings file is the one thing in the way of the export.
    QFile app(CAppHelper::GetAppBasicConfigFile());
    ASSERT_TRUE(app.open(QIODevice::WriteOnly));
    app.write("[history]\n");
    app.close();
    QFile::remove(Ini());
    ASSERT_TRUE(QDir().mkpath(Ini())); // a folder where the file should be
    ExportPage exporter;
    Show(exporter);
    const QString file = m_App.filePath(QStringLiteral("out.dat"));
    exporter.answer = file;
    exporter.slot_browse();
    BoxWatcher box;
    exporter.slot_Enter();
    // Comparing the joined notes demands this single text and prints it readably on failure. The
    // path is in the platform's own notation, as the page gives it.
    EXPECT_EQ(Text("IDCS_EXPORT_SETTINGS_NOT_WRITTEN_S").arg(QDir::toNativeSeparators(Ini())).toStdString(),
              exporter.notes.join(QLatin1Char('|')).toStdString());
    EXPECT_TRUE(box.texts.isEmpty()) << box.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(file));
    // The choice is dropped after a failed export just as after a good one, so trying again means
    // choosing a file again.
    EXPECT_TRUE(exporter.pathEdit()->text().isEmpty());
    EXPECT_FALSE(exporter.okButton()->isEnabled());
    ASSERT_TRUE(QDir().rmdir(Ini()));
}

// The export's dialog starts in the user's home, then in the folder of the last export; an
// export over one of the program's own files is refused with a message and leaves the file as
// it was. Fixed: the dialog opened in the program's folder (the one the program was started in),
// where one click on "NodeIDValue.dat" or "SystemLog.dat" wrote the export over it.
TEST_F(SettingsPagesTest, TheExportStartsAtHomeAndNeverGoesOverTheProgramsFiles)
{
    ExportPage exporter;
    Show(exporter);
    EXPECT_EQ(QDir::homePath(), exporter.exportFolder().StartFolder());

    QFile ini(Ini());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Known contents, compared byte for byte after the refusals.
    ini.write("[PAGE_INFO]\nItemNumber=0\n");
    ini.close();
    QFile appIni(CAppHelper::GetAppBasicConfigFile()); // the export carries it
    ASSERT_TRUE(appIni.open(QIODevice::WriteOnly));
    appIni.write("[history]\n");
    appIni.close();
    QTemporaryDir elsewhere;
    // The link lies in another folder under a harmless name, so comparing the path text alone
    // would not recognise the settings file behind it.
    ASSERT_TRUE(QFile::link(Ini(), elsewhere.filePath(QStringLiteral("settings.dat"))));
    const struct
    {
        const char* name;
        QString path;
    } refused[] = {
        {"a settings file of the program", Ini()},
        {"a link to it", elsewhere.filePath(QStringLiteral("settings.dat"))},
        {"the node id counter, before it exists", m_App.filePath(QStringLiteral("NodeIDValue.dat"))},
        {"the log", m_App.filePath(QStringLiteral("SystemLog.dat"))},
        {"a journal of the database", m_App.filePath(QStringLiteral("SystemDb.db3-journal"))},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Two of the paths exist and three do not. A refusal must neither create nor remove the
        // file, so the state before is kept for comparison.
        const bool existed = QFileInfo::exists(c.path);
        exporter.answer = c.path;
        exporter.slot_browse();
        BoxWatcher box;
        exporter.slot_Enter();
        EXPECT_TRUE(box.texts.contains(Text("IDCS_EXPORT_OVER_PROGRAM_FILE").arg(c.path)))
            << box.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(exporter.notes.isEmpty()) << "nothing exported";
        EXPECT_EQ(existed, QFileInfo::exists(c.path));
        // A refused export does not count as the last one, so the dialog's starting folder stays
        // where it was.
        EXPECT_EQ(QDir::homePath(), exporter.exportFolder().StartFolder());
    }
    // An export writes the settings first, so unchanged bytes show that the refusal comes before
    // that step.
    EXPECT_EQ(QByteArray("[PAGE_INFO]\nItemNumber=0\n"), IniText());

    exporter.answer = elsewhere.filePath(QStringLiteral("backup.dat"));
    exporter.slot_browse();
    exporter.slot_Enter();
    EXPECT_EQ(QStringList{Text("IDCS_FILE_EXPORT_SUCCESS")}, exporter.notes);
    EXPECT_EQ(elsewhere.path(), exporter.exportFolder().StartFolder());
}

TEST_F(SettingsPagesTest, TheIndexReadsItsTilesFromTheSystemManagerSections)
{
    QFile xml(m_App.filePath(QStringLiteral("index.xml")));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    // Five entries: the one under funPane has a known name but lies outside the systemManager
    // sections, and one inside them has an unknown name, which leaves 2 + 1 = 3 tiles.
    xml.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<sysConfig>
  <funPane><mainItem><id>CMDID_LOG_MAINTAIN_SET</id></mainItem></funPane>
  <systemManager>
    <mainItem><id>CMDID_SNAP_PIC_SETUP</id><name>IDCS_SNAP_SET</name><imgName>menu_basic_setup.png</imgName></mainItem>
    <mainItem><id>CMDID_NO_SUCH_PAGE</id></mainItem>
    <mainItem><id>CMDID_LOG_MAINTAIN_SET</id><name>IDCS_LOG_MAINTENANCE</name></mainItem>
  </systemManager>
  <systemManager>
    <mainItem><id>CMDID_EXPORT_SYSTEM_CONFIG</id><name>IDCS_BACKUP_SYSTEM_CONFIG_DATA</name></mainItem>
  </systemManager>
</sysConfig>)");
    xml.close();
    // Set before readConfig, which needs it to sort out unknown names. It is static and outlasts
    // the page, so the test of the labels sets it again for itself.
    FuncPaneCfgReader::SetCmdNameCheck(&KnownPage);
    SystemConfigBodyDlg page(nullptr);
    EXPECT_TRUE(page.readConfig(xml.fileName()));
    ASSERT_EQ(3, page.tiles().size()) << "unknown pages are left out; both sections count";
    // The second tile is the log page: the unknown entry before it is skipped without leaving a
    // gap.
    EXPECT_EQ(Text("IDCS_LOG_MAINTENANCE"), page.tiles().at(1)->mainLink()->text());
    page.resize(1000, 600);
    page.show();
    QCoreApplication::processEvents();
    // The tops are 70 apart and each tile is 70 high, so the tiles touch. Across, 230 + 670 = 900
    // leaves 100 of the page's 1000 free on the right.
    const int tops[] = {30, 100, 170};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QRect(230, tops[i], 670, 70), page.tiles().at(i)->geometry());
    }
}

// Every settings page's labels stand out from the page's plate, as the skin draws them. Each
// page is kept in the build folder ("system_pages") for a person to look at.
TEST_F(SettingsPagesTest, EveryPagesLabelsCanBeRead)
{
    const struct {
        const char* name;
        // Builds the page when its turn comes, so that one page at a time exists.
        std::function<QWidget*()> make;
    } pages[] = {
        {"index",
         [] {
             FuncPaneCfgReader::SetCmdNameCheck(&KnownPage);
             auto* index = new SystemConfigBodyDlg(nullptr);
             // Reads the program's own page list, joined at compile time from the QV_APP_DIR
             // literal, so the tiles checked are the ones it defines.
             index->readConfig(QStringLiteral(QV_APP_DIR "/FuncPaneCfg.xml"));
             return index;
         }},
        {"log_maintenance", [] { return new LogMaintainDlg(nullptr); }},
        {"snapshot_count", [] { return new SetCaptureDefaultNumberDlg(nullptr); }},
        {"video_frame_and_title", [] { return new VideoFrameAndTitleDisplayDlg(nullptr); }},
        {"start_up", [] { return new SystemStartAndMainTainDlg(nullptr); }},
        {"manual_alarm_output", [] { return new SystemManualTriggerCmdDlg(nullptr); }},
        {"export", [] { return new BackupCfgDlg(nullptr); }},
        {"import", [] { return new ResumeCfgDlg(nullptr); }},
        {"backup_folder", [] { return new BackupPathSetDlg(nullptr); }},
        {"snapshot_folder", [] { return new CapturePathSetDlg(nullptr); }},
    };
    const QString folder = QStringLiteral(QV_TEST_BINARY_DIR "/tests/system_pages");
    QDir().mkpath(folder);
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        // The page has no parent to delete it, so the pointer does, before the next page is made.
        std::unique_ptr<QWidget> page(p.make());
        // Needed for the check to mean anything: Unreadable skips labels that are not visible, so
        // a page left hidden would pass with nothing examined.
        Show(*page);
        // Saved ahead of the check, so there is a picture to look at when the check fails.
        page->grab().save(folder + QLatin1Char('/') + QLatin1String(p.name) + QLatin1String(".png"));
        const QStringList unreadable = readable_text::Unreadable(page.get());
        EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(QStringLiteral(", ")).toStdString();
    }
}

} // namespace
