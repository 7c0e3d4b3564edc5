// The backup-by-time panel: its input checks in their order, digits typed into its time fields,
// the record type mask, the folder dialog, the search rows, the reactions to backup and search events, the backup right, and
// downloads of the simulated recorder whose files play, one of them split by a picture size
// change.
#include "BoxGuard.h"
#include "playback/CAppPlaybackStreamCtrl.h"
#include "playback/CBackupOpHelper.h"
#include "playback/CBackupStreamManage.h"
#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "playback/CPlaybackLogHooks.h"
#include "playback/CSingleBackup.h"
#include "playback/DownLoadTaskDlg.h"
#include "playback/DownloadTipsLabel.h"
#include "playback/PBBackupByTime.h"
#include "playback/PBPathShowAndModify.h"
#include "playback/PlaybackTimeSlider.h"
#include "playback/ScaleChannel.h"
#include "playback/ScaleChannelItem.h"
#include "device/AreaChannelTree.h"
#include "device/CAreaHelper.h"
#include "funcpage/CWorkerCall.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"
#include "widgets/Vyre_MessageBox.h"
#include "CPlaybackFixture.h"

#include "config/CAppHelper.h"
#include "config/LocalCfgStruct.h"

#include "CCfgItemFactory_MC.h"
#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalConfigManager.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "ConfigPackItemID.h"
#include "Lexa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstring>
#include <functional>
#include <list>
#include <thread>
#include <utility>

using namespace playback_test;
using MV_INTERACTION_DEF::event_notify_param;
using UiText::Text;

namespace {

// Saves the widget's picture into QV_SHOT_DIR when it is set.
void Shot(QWidget* widget, const char* name)
{
    const QByteArray dir = qgetenv("QV_SHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// Answers every modal box while it lives: message boxes are recorded and closed (a question
// answered no, or yes when asked to), the folder dialog gets the folder and is confirmed.
class CModalAnswer
{
public:
    explicit CModalAnswer(QString folder = QString()) : m_folder(std::move(folder))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start(0);
    }
    QStringList Texts() const { return m_texts; }
    void Clear() { m_texts.clear(); }
    void AnswerYes(bool yes) { m_yes = yes; }

private:
    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<Vyre_MessageBox*>(modal)) {
            QString text;
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text() != box->title())
                    text += label->text();
            m_texts << text;
            if (box->buttonFlags() & Vyre_MessageBox::Yes)
                box->slot_Finish(m_yes ? Vyre_MessageBox::Yes : Vyre_MessageBox::No);
            else
                box->reject();
        } else if (auto* dialog = qobject_cast<PBPathShowAndModify*>(modal)) {
            dialog->setPath(m_folder);
            Shot(dialog, "backup_folder");
            dialog->OkButton()->click();
        }
    }

    QString m_folder;
    QStringList m_texts;
    QTimer m_timer;
    bool m_yes = false;
    const BoxGuard::Expect m_expect{[](QWidget* w) {
        return qobject_cast<Vyre_MessageBox*>(w) || qobject_cast<PBPathShowAndModify*>(w);
    }};
};

QString AlertText()
{
    return AlertMessageBox::instance() ? AlertMessageBox::instance()->text() : QString();
}

// A click on the edit's text before the character at `position`, as the pointer gives it,
// then digits typed on the keyboard.
void ClickAndType(QDateTimeEdit* edit, int position, const QString& digits)
{
    QLineEdit* text = edit->findChild<QLineEdit*>();
    text->setCursorPosition(position);
    const QPoint at = text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(1, 0);
    text->setCursorPosition(0);
    QTest::mouseClick(text, Qt::LeftButton, {}, at);
    QTest::keyClicks(QApplication::focusWidget(), digits);
}

// The AVI files of the folder, each checked to decode whole.
QStringList PlayableFiles(const QString& folder)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.avi")}, QDir::Files, QDir::Name);
    for (const QString& name : files)
        ExpectAviPlays(QDir(folder).filePath(name));
    return files;
}

event_notify_param Event(tuint32 code, tuint64 p1, tuint64 p2 = 0, tuint64 p3 = 0, tuint64 p4 = 0)
{
    event_notify_param e{};
    e.dwEvent = code;
    e.ullParam1 = p1;
    e.ullParam2 = p2;
    e.ullParam3 = p3;
    e.ullParam4 = p4;
    return e;
}

// The path settings of the program, in a home and an application directory of their own, while
// it lives.
struct CPathSettings
{
    CPathSettings() : oldHome(qgetenv("HOME"))
    {
        qputenv("HOME", home.path().toUtf8());
        CAppHelper::SetApplicationDir(app.path());
        initialised = home.isValid() && app.isValid() && CLocalConfigManager::GetInstance()->Initial(&items) == 0;
    }
    ~CPathSettings()
    {
        CLocalConfigManager::GetInstance()->Quit();
        CSingleton<CLocalConfigManager>::ReleaseInstance();
        CAppHelper::SetApplicationDir(QString());
        qputenv("HOME", oldHome);
    }
    QString Ini() const { return QDir(app.path()).filePath(QStringLiteral("AppBasicCfg.ini")); }

    QTemporaryDir home;
    QTemporaryDir app;
    QByteArray oldHome;
    CCfgItemFactory_MC items;
    bool initialised = false;
};

} // namespace

TEST(BackupPanelRules, TheInputIsCheckedInOrder)
{
    CZone zone("UTC");
    const tuint64 day = QDateTime(QDate(2014, 3, 5), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const tuint64 late = day + 23 * 3600;
    struct Case {
        const char* what;
        tuint64 start, end;
        bool channel;
        tuint32 mask;
        PBBackupByTime::InputCheck expected;
    } cases[] = {
        {"equal times, nothing else either", day + 60, day + 60, false, 0, PBBackupByTime::INPUT_TIME_ORDER},
        {"end before start", day + 61, day + 60, true, 0xFFFF, PBBackupByTime::INPUT_TIME_ORDER},
        {"23:00 to 01:00 of the next day", late, late + 2 * 3600, false, 0, PBBackupByTime::INPUT_TWO_DAYS},
        {"no channel and no type", day, day + 60, false, 0, PBBackupByTime::INPUT_NO_CHANNEL},
        {"no type", day, day + 60, true, 0, PBBackupByTime::INPUT_NO_TYPE},
        {"main stream alone", day, day + 86399, true, 0x8000, PBBackupByTime::INPUT_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PBBackupByTime::CheckInput(c.start, c.end, c.channel, c.mask), c.expected);
    }
}

TEST(BackupPanelRules, TheFolderDialogShowsFoldersWithASlashAndTakesOnlyAbsoluteOnes)
{
    struct Shown {
        const char* stored;
        const char* shown;
    } shown[] = {{"", "/"}, {"/x", "/x/"}, {"/x/", "/x/"}};
    for (const Shown& c : shown)
        EXPECT_EQ(PBPathShowAndModify::ShownFolder(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown)) << c.stored;
    struct Accepted {
        const char* folder;
        bool ok;
    } accepted[] = {{"/", true}, {"/x/", true}, {"x/", false}, {"./x", false}, {"", false}};
    for (const Accepted& c : accepted)
        EXPECT_EQ(PBPathShowAndModify::IsAcceptedFolder(QString::fromUtf8(c.folder)), c.ok) << c.folder;
}

class BackupPanelTest : public CPlaybackFixture
{
protected:
    void SetUp() override
    {
        CPlaybackFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        LANGUAGE_SRC_Initial(QV_APP_DIR, 1033);
        AlertMessageBox::setTiming(600000, 1);
        AlertMessageBox::clear();
        m_panel = PBBackupByTime::GetInstance();
    }
    void TearDown() override
    {
        PBBackupByTime::ReleaseInstance();
        DownloadTipsLabel::ReleaseInstance();
        DownLoadTaskDlg::ReleaseInstance();
        CBackupStreamManage::ReleaseInstance();
        CPlaybackFixture::TearDown();
    }
    QString Folder() const { return m_dir.path(); }
    // The recorder's channels are in no area here: they join the panel's tree at its top
    // level, in this order, as the node manager would add them.
    bool Show(std::vector<tuint32> nodes)
    {
        AreaChannelTree* tree = m_panel->Tree();
        std::thread worker([&] {
            for (tuint32 node : nodes) {
                COneNodeIterator device(kRecorder);
                COneNodeIterator channel(node);
                CConfigPack pack;
                tree->AddAreaTree(device.GetNode(), channel.GetNode(), pack);
            }
            tree->UpdateCompleted();
        });
        worker.join();
        return PumpUntil([&] {
            for (tuint32 node : nodes)
                if (!tree->GetTreeItemByNodeID(node))
                    return false;
            return true;
        });
    }
    void Tick(tuint32 node)
    {
        if (QTreeWidgetItem* item = m_panel->Tree()->GetTreeItemByNodeID(node))
            item->setCheckState(0, Qt::Checked);
    }
    void SetDay(tuint64 start, tuint64 end)
    {
        m_panel->StartEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(start)));
        m_panel->EndEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(end)));
    }
    std::vector<tuint32> Downloads()
    {
        std::vector<tuint32> streams;
        for (CBackupOpHelper::CBackupIterator it(m_panel->Helper()); it.HasNext();) {
            it.GetNext();
            streams.push_back(it.GetStreamID());
        }
        return streams;
    }

    QTemporaryDir m_dir;
    PBBackupByTime* m_panel = nullptr;
};

// A folder that is missing is offered to be made, named: declined, the dialog stays open and
// nothing is made; accepted, it is made and taken. A relative folder is refused; an existing
// folder is taken.
TEST_F(BackupPanelTest, TheFolderDialogTakesOnlyAFolderThatExists)
{
    CModalAnswer answer;
    PBPathShowAndModify dialog;
    dialog.show();
    const QString missing = Folder() + QStringLiteral("/missing/");
    struct Case {
        QString folder;
        bool yes;
        bool accepted;
        QString message;
    } cases[] = {
        {missing, false, false, Text("IDCS_CREATE_FOLDER_S").arg(missing)},
        {QStringLiteral("relative/"), true, false, Text("IDCS_SELECT_PATH_ERROR")},
        {missing, true, true, Text("IDCS_CREATE_FOLDER_S").arg(missing)},
        {Folder() + QStringLiteral("/"), false, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        dialog.setResult(QDialog::Rejected);
        answer.Clear();
        answer.AnswerYes(c.yes);
        dialog.setPath(c.folder);
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (!c.message.isEmpty()) {
            ASSERT_EQ(answer.Texts().size(), 1);
            EXPECT_EQ(answer.Texts().front(), c.message);
        } else {
            EXPECT_TRUE(answer.Texts().isEmpty());
        }
        if (c.folder == missing) {
            EXPECT_EQ(QFileInfo(missing).isDir(), c.yes);
        }
    }
}

// The folder the dialog offers is the recording folder of the path settings. The default one
// is made when missing; another missing one is named and offered to be made, not made. The
// folder taken becomes the setting, so the next download offers it, also after a restart.
TEST_F(BackupPanelTest, TheFolderDialogOffersTheStoredFolderAndKeepsTheOneTaken)
{
    CPathSettings settings;
    ASSERT_TRUE(settings.initialised);
    const QTemporaryDir& home = settings.home;
    const auto store = [](const QString& folder) {
        _tagPath_Info paths;
        std::memset(&paths, 0, sizeof(paths));
        const QByteArray utf8 = folder.toUtf8();
        std::strncpy(paths.szRecordPath, utf8.constData(), sizeof(paths.szRecordPath) - 1);
        CConfigPack pack;
        pack.AddListItemInfo(std::list<_tagPath_Info>{paths}, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_PATH_INFO,
                             CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
        CLocalConfigManager::GetInstance()->Update(&pack);
    };
    const QString movies = QDir(home.path()).filePath(QStringLiteral("Movies")) + QLatin1Char('/');
    const QString gone = QDir(home.path()).filePath(QStringLiteral("usb/backups")) + QLatin1Char('/');
    const QString there = QDir(home.path()).filePath(QStringLiteral("there")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(there));
    struct Case {
        const char* what;
        QString stored;
        bool made;          // the stored folder exists after the dialog opened
        QString message;    // shown as the dialog opens; empty: none
    } cases[] = {
        {"the default folder, missing", movies, true, QString()},
        {"a chosen folder, missing", gone, false, Text("IDCS_BACKUP_FOLDER_MISSING_S").arg(gone)},
        {"a folder that is there", there, true, QString()},
    };
    CModalAnswer answer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.stored);
        answer.Clear();
        PBPathShowAndModify dialog;
        EXPECT_EQ(dialog.selectPath(), c.stored);
        EXPECT_EQ(QFileInfo(c.stored).isDir(), c.made);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(answer.Texts().isEmpty()) << answer.Texts().join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_EQ(answer.Texts(), QStringList{c.message});
        }
    }

    // Another folder taken (as Browse gives it, without "/"): the setting follows, in the file too.
    store(movies);
    {
        PBPathShowAndModify dialog;
        dialog.show();
        dialog.setPath(QDir(there).absolutePath());
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    PBPathShowAndModify next;
    EXPECT_EQ(next.selectPath(), there);
    QSettings file(settings.Ini(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("PATH_CONFIG/record_Path")).toString(), there);
}

// Fixed: a folder the setting could not keep (too long for its field, or a settings file that
// could not be written) was taken without a word. Too long: refused as the folder settings page
// refuses it, the dialog stays open and nothing is made. Not written: said, and the folder is
// taken and kept in force for this run.
TEST_F(BackupPanelTest, AFolderTheSettingCannotKeepIsSaid)
{
    CPathSettings settings;
    ASSERT_TRUE(settings.initialised);
    const QTemporaryDir& home = settings.home;
    CLocalConfigManager::GetInstance()->LoadConfig(); // the default folder, ~/Movies/
    const QString ini = settings.Ini();
    const QString stored = QDir(home.path()).filePath(QStringLiteral("Movies")) + QLatin1Char('/');
    // 254 bytes and the slash fit the setting's field with its end; this one has 255.
    QString deep = home.path() + QLatin1Char('/');
    deep += QString(255 - deep.toUtf8().size(), QLatin1Char('d'));
    const struct
    {
        const char* what;
        QString folder;
        bool iniBlocked;
        QString message;
        bool accepted;
        QString kept; // the folder the next dialog offers
    } cases[] = {
        {"too long for the setting", deep, false, Text("IDCS_PROMPT_PATH_TOO_LONG"), false, stored},
        {"the settings file not writable", home.path() + QStringLiteral("/here"), true,
         Text("IDCS_DEVC_SAVE_DATA_FAIL"), true, home.path() + QStringLiteral("/here/")},
    };
    CModalAnswer answer;
    answer.AnswerYes(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.iniBlocked) {
            QFile::remove(ini);
            ASSERT_TRUE(QDir().mkpath(ini)); // a folder where the file should be
        }
        PBPathShowAndModify dialog;
        dialog.show();
        answer.Clear();
        dialog.setResult(QDialog::Rejected);
        dialog.setPath(c.folder);
        dialog.OkButton()->click();
        EXPECT_EQ(c.accepted, dialog.result() == QDialog::Accepted);
        EXPECT_TRUE(answer.Texts().contains(c.message)) << answer.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(c.accepted, QFileInfo(c.folder).isDir());
        dialog.hide();
        PBPathShowAndModify next;
        EXPECT_EQ(c.kept.toStdString(), next.selectPath().toStdString());
        if (c.iniBlocked) {
            ASSERT_TRUE(QDir().rmdir(ini));
        }
    }
}

TEST_F(BackupPanelTest, TheRecordTypeBoxesMakeTheMask)
{
    const QList<QluCheckBox*> boxes = m_panel->TypeBoxes(); // manual, motion, schedule, sensor, main
    ASSERT_EQ(boxes.size(), 5);
    EXPECT_EQ(m_panel->GetEventMask(), 0xFu) << "main stream starts unticked";
    struct Case {
        bool ticked[5];
        tuint32 mask;
    } cases[] = {
        {{true, true, true, true, true}, 0xFFFF},
        {{false, false, false, false, true}, 0x8000},
        {{false, true, false, false, false}, 0x4},
        {{false, false, true, true, false}, 0xA},
        {{false, false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i)
            boxes[i]->setChecked(c.ticked[i]);
        EXPECT_EQ(m_panel->GetEventMask(), c.mask);
    }
}

TEST_F(BackupPanelTest, TheFirstFailedCheckIsShownAndNothingIsSearched)
{
    CModalAnswer answer;
    SetDay(kDay + 3600, kDay + 3600);
    m_panel->slot_SearchRecord();
    SetDay(kDay + 3600, kDay + 86400 + 60);
    m_panel->slot_SearchRecord();
    SetDay(kDay, kDay + 60);
    m_panel->slot_SearchRecord(); // no channel
    ASSERT_TRUE(Show({Channel(0)}));
    Tick(Channel(0));
    for (QluCheckBox* box : m_panel->TypeBoxes())
        box->setChecked(false);
    m_panel->slot_Download(); // no record type: the folder is not even asked for
    EXPECT_EQ(answer.Texts(), (QStringList{Text("IDCS_TIMELIMIT_A"), Text("IDCS_TIMELIMIT_B"),
                                           Text("IDCS_SELECT_MONITOR_SPOT"), Text("IDCS_RECORD_TYPE_EMPTY")}));
    EXPECT_TRUE(m_panel->ChannelRows().isEmpty());
    EXPECT_TRUE(Downloads().empty());
}

TEST_F(BackupPanelTest, ASearchGivesEachTickedChannelARowInTreeOrder)
{
    LogInAdministrator();
    SetDay(kDay, kDay + 86399);
    ASSERT_TRUE(Show({Channel(0), Channel(1), Channel(2)}));
    Tick(Channel(2));
    Tick(Channel(0));
    m_panel->slot_SearchRecord();
    ASSERT_EQ(m_panel->ChannelRows(), (QList<tuint32>{Channel(0), Channel(2)}));
    ASSERT_EQ(m_panel->TimeSlider()->Rows()->activeCount(), 2);
    // A channel in no area is named alone.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(m_panel->TimeSlider()->Row(row)->Param().tips, CAreaHelper::NodeFullName(m_panel->ChannelRows()[row]));
    // The recorder's answers fill both rows; a search of another window's changes none.
    ASSERT_TRUE(PumpUntil([&] {
        return !m_panel->TimeSlider()->Row(0)->Param().events.isEmpty() && !m_panel->TimeSlider()->Row(1)->Param().events.isEmpty();
    }));
    EXPECT_EQ(m_panel->TimeSlider()->GetEventDate(0), QDate(2021, 3, 4));
    m_panel->show();
    Shot(m_panel, "backup_search");
    m_panel->TimeSlider()->clearChannelEvent(0);
    MV_INTERACTION_DEF::_event_info_list found(1);
    found.front().nStartTime = 0;
    found.front().nEndTime = 60;
    found.front().dwRecordType = 1;
    tuint64 day = kDay;
    m_panel->Update(Event(786, 3, reinterpret_cast<tuint64>(&day), reinterpret_cast<tuint64>(&found), Channel(0)),
                    static_cast<CObservable<event_notify_param>*>(nullptr));
    Pump(20);
    EXPECT_TRUE(m_panel->TimeSlider()->Row(0)->Param().events.isEmpty());
}

// The panel's searches go when their rows are replaced, when the panel hides and when it goes:
// searched again and again, the stream controller holds the last search's entries and no more. A
// playback window's search stays; no search deleted is announced (777), as no window shows the
// panel's rows.
TEST_F(BackupPanelTest, OnlyTheLastSearchOfThePanelIsKeptAndItGoesWhenThePanelHides)
{
    LogInAdministrator();
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    SetDay(kDay, kDay + 86399);
    const std::vector<tuint32> channels{Channel(0), Channel(1), Channel(2), Channel(3)};
    ASSERT_TRUE(Show(channels));
    for (tuint32 channel : channels)
        Tick(channel);
    // A playback window's search, as the playback page makes one.
    const tuint32 windowSearch = streams->CreateFindRecEventInfo(Channel(0), kDay, kDay + 86399, 0, 0xFFFF,
                                                                 CAppPlaybackStreamCtrl::DATA_SOURCE_ALL);
    ASSERT_NE(windowSearch, 0u);
    ASSERT_TRUE(m_events.WaitCount(788, 1));
    const auto rowsFilled = [&] {
        for (int row = 0; row < 4; ++row)
            if (m_panel->TimeSlider()->Row(row)->Param().events.isEmpty())
                return false;
        return true;
    };
    m_panel->show();
    for (int search = 1; search <= 5; ++search) {
        SCOPED_TRACE(search);
        m_events.Clear();
        m_panel->SearchButton()->click();
        ASSERT_TRUE(m_events.WaitCount(788, channels.size()));
        ASSERT_TRUE(PumpUntil(rowsFilled));
        EXPECT_EQ(streams->EntryCount(), 1 + channels.size());
        EXPECT_EQ(streams->SourceTaskCount(), 1 + channels.size());
    }
    // Hidden while its answers are still to come: nothing of the search is left, also after they
    // came in.
    m_events.Clear();
    m_panel->SearchButton()->click();
    m_panel->hide();
    EXPECT_EQ(streams->EntryCount(), 1u);
    ASSERT_TRUE(m_events.WaitCount(788, channels.size()));
    Pump(20);
    EXPECT_EQ(streams->EntryCount(), 1u);
    EXPECT_EQ(streams->SourceTaskCount(), 1u);
    EXPECT_EQ(streams->GetStreamType(windowSearch), static_cast<tuint32>(CAppPlaybackStreamCtrl::EVENT_STREAM));
    EXPECT_EQ(m_events.Count(777), 0u);
    // The panel goes (at the quit) and takes its search along.
    m_panel->show();
    m_panel->SearchButton()->click();
    EXPECT_EQ(streams->EntryCount(), 1 + channels.size());
    PBBackupByTime::ReleaseInstance();
    m_panel = nullptr;
    EXPECT_EQ(streams->EntryCount(), 1u);
    EXPECT_EQ(streams->SourceTaskCount(), 1u);
    EXPECT_EQ(m_events.Count(777), 0u);
    streams->DeleteStreamTask(windowSearch);
}

TEST_F(BackupPanelTest, SearchesAndDownloadsNeedTheRightsOfTheirChannel)
{
    CModalAnswer answer;
    // Nobody is logged in: the search skips the channel, naming it.
    ASSERT_TRUE(Show({Channel(1)}));
    Tick(Channel(1));
    SetDay(kDay, kDay + 60);
    m_panel->slot_SearchRecord();
    EXPECT_TRUE(m_panel->ChannelRows().isEmpty());
    ASSERT_EQ(answer.Texts().size(), 1);
    EXPECT_EQ(answer.Texts()[0], Text("IDCS_NO_PERMISSION_MP_PLAYBACK").arg(CAreaHelper::NodeFullName(Channel(1))));
    answer.Clear();
    EXPECT_FALSE(m_panel->StartDownload(Folder(), Channel(1), kDay, kDay + 60, -1, 0xFFFF, 3077));
    ASSERT_EQ(answer.Texts().size(), 1);
    EXPECT_EQ(answer.Texts()[0], Text("IDCS_NO_PERMISSION_MP_BACKUP").arg(CAreaHelper::NodeFullName(Channel(1))));
    EXPECT_TRUE(Downloads().empty());
    LogInAdministrator();
    EXPECT_TRUE(m_panel->StartDownload(Folder(), Channel(1), kDay, kDay + 60, -1, 0xFFFF, 3077));
    EXPECT_EQ(Downloads().size(), 1u);
}

// The operation-log records of downloads, as "start"/"stop"/"end" with the channel and the flag.
class CBackupLog : public CPlaybackLogHooks
{
public:
    void AddLogRecDataBackupDevice(unsigned int channel, bool ok) override { Add("start", channel, ok); }
    void AddLogRecDataBackupDevStop(unsigned int channel, bool ok) override { Add("stop", channel, ok); }
    void AddLogRecDataBackupDevEnd(unsigned int channel, bool ok) override { Add("end", channel, ok); }
    QStringList Take() { return std::exchange(m_records, QStringList()); }

private:
    void Add(const char* what, unsigned int channel, bool ok)
    {
        m_records << QStringLiteral("%1 %2 %3").arg(QLatin1String(what)).arg(channel).arg(ok ? 1 : 0);
    }
    QStringList m_records;
};

TEST_F(BackupPanelTest, BackupEventsEndDownloadsWithTheRightMessage)
{
    LogInAdministrator();
    CBackupLog log;
    CCompatiblePlaybackOPCtrl::SetLogHooks(&log);
    const QString incomplete = Text("IDCS_BACKUP_FILE_INCOMPLETE_S").section(QLatin1Char(':'), 0, 0);
    const QString channel = QString::number(Channel(0));
    struct Case {
        const char* what;
        std::vector<std::pair<tuint32, tuint64>> events; // code, second parameter
        bool stopped;
        QString message; // part of the message shown; empty: none
        QString logged;  // the log record of the download's end; empty: none
    } cases[] = {
        {"complete", {{783, kDay + 1}, {780, 0}}, true, Text("IDCS_BACKUP_SUCCESS_DONE"), "end " + channel + " 1"},
        {"an end with nothing written", {{780, 0}}, true, Text("IDCS_BACKUP_NOTHING_WRITTEN"), "end " + channel + " 0"},
        {"a write failure before the first key frame", {{779, 0}}, false, QString(), QString()},
        {"a write failure after a frame", {{784, 5}, {779, 0}}, true, incomplete, "end " + channel + " 0"},
        {"a failed end before any frame", {{779, CSingleBackup::END_FAILED}}, true, Text("IDCS_BACKUP_NOTHING_WRITTEN"), "end " + channel + " 0"},
        {"a full disk", {{783, kDay + 1}, {782, 0}}, true, Text("IDCS_BACKUP_DISK_FULL"), "end " + channel + " 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder's answer and the download's own data only come in while the event loop
        // runs, so these are the only events it gets here: a download still running is looked
        // at before the loop runs again.
        ASSERT_TRUE(m_panel->StartDownload(Folder(), Channel(0), kDay, kDay + 60, -1, 0xFFFF, 3077));
        const tuint32 stream = Downloads().back();
        DownLoadTaskDlg::GetInstance()->AddDownloadTask(stream, kDay, kDay + 60);
        AlertMessageBox::clear();
        for (const auto& e : c.events)
            m_panel->slot_ProcessBackupResult(e.first, stream, e.second);
        // Messages that name the files written look into the folder on a worker first.
        if (CWorkerCall::Pending() > 0) {
            ASSERT_TRUE(PumpUntil([] { return CWorkerCall::Pending() == 0; }));
        }
        const bool running = CBackupOpHelper::CBackupIterator(m_panel->Helper(), stream).HasNext();
        EXPECT_EQ(!running, c.stopped);
        EXPECT_EQ(DownLoadTaskDlg::GetInstance()->TaskCount(), c.stopped ? 0 : 1);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(AlertText().isEmpty()) << AlertText().toStdString();
        } else {
            EXPECT_TRUE(AlertText().contains(c.message)) << AlertText().toStdString();
        }
        EXPECT_EQ(log.Take(), c.logged.isEmpty() ? QStringList() : QStringList{c.logged});
        if (running) {
            m_panel->StopDownload(stream);
            EXPECT_EQ(log.Take(), QStringList{"stop " + channel + " 1"}) << "stopped by the operator";
        }
    }
    CCompatiblePlaybackOPCtrl::SetLogHooks(nullptr);
}

TEST_F(BackupPanelTest, OnlyABackupSearchWithoutRecordsEndsTheChannelsDownloads)
{
    LogInAdministrator();
    ASSERT_TRUE(m_panel->StartDownload(Folder(), Channel(0), kDay, kDay + 60, -1, 0xFFFF, 3077));
    const auto notify = [this](int window, tuint32 channel, tuint64 playback) {
        m_panel->Update(Event(787, static_cast<tuint32>(window), channel, playback),
                        static_cast<CObservable<event_notify_param>*>(nullptr));
    };
    notify(-1, Channel(0), 1); // the panel's own playback search
    notify(2, Channel(0), 0);  // a search of a playback window
    notify(-1, Channel(1), 0); // another channel
    QCoreApplication::processEvents();
    EXPECT_EQ(Downloads().size(), 1u);
    notify(-1, Channel(0), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Downloads().empty());
}

// A download whose stream never opened still releases what its start made: its stream's
// entry, its search's entry and the search's task record at the device source.
TEST_F(BackupPanelTest, ADownloadThatNeverOpenedLeavesNothingBehind)
{
    LogInAdministrator();
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    const struct {
        const char* what;
        bool recordings;
        bool stopAtOnce; // else the panel stops it when the search finds nothing
    } cases[] = {
        {"a range without recordings", false, false},
        {"stopped before its search was answered", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.recordings)
            Recordings().Reset(0);
        else
            Recordings().Set(0, {});
        m_events.Clear();
        ASSERT_TRUE(m_panel->StartDownload(Folder(), Channel(0), kDay, kDay + 60, -1, 0xFFFF, 3077));
        ASSERT_EQ(Downloads().size(), 1u);
        EXPECT_EQ(streams->EntryCount(), 2u);
        if (c.stopAtOnce) {
            EXPECT_TRUE(m_panel->StopDownload(Downloads().back()));
        }
        ASSERT_TRUE(m_events.WaitCount(788, 1));
        ASSERT_TRUE(PumpUntil([&] { return Downloads().empty(); }));
        // The search's task record goes when its answer or its end comes in, on the device
        // SDK's threads.
        EXPECT_TRUE(PumpUntil([&] { return streams->EntryCount() == 0 && streams->SourceTaskCount() == 0; }));
        EXPECT_EQ(streams->EntryCount(), 0u);
        EXPECT_EQ(streams->SourceTaskCount(), 0u);
    }
}

TEST_F(BackupPanelTest, TwoTickedChannelsDownloadIntoFilesThatPlay)
{
    LogInAdministrator();
    // Channel 1 changes its picture size part-way: its download goes on in a second file.
    Recordings().Set(0, {{kDay + 10, kDay + 70, devsim::RECORD_MANUAL}});
    devsim::CSimRecording resized{kDay + 10, kDay + 70, devsim::RECORD_MANUAL};
    resized.resizeAt = kDay + 40;
    Recordings().Set(1, {resized});
    SetDay(kDay, kDay + 3600);
    ASSERT_TRUE(Show({Channel(0), Channel(1)}));
    Tick(Channel(0));
    Tick(Channel(1));
    m_panel->show();
    m_panel->SearchButton()->click();
    ASSERT_TRUE(PumpUntil([&] {
        return !m_panel->TimeSlider()->Row(0)->Param().events.isEmpty()
               && !m_panel->TimeSlider()->Row(1)->Param().events.isEmpty();
    }));

    CModalAnswer answer(Folder() + QLatin1Char('/'));
    m_panel->DownloadButton()->click();
    ASSERT_EQ(Downloads().size(), 2u);
    DownLoadTaskDlg* list = DownLoadTaskDlg::GetInstance();
    // The rows show their progress while both run.
    int showingProgress = 0;
    QObject::connect(list->Tree(), &QTreeWidget::itemChanged, list, [&](QTreeWidgetItem* item, int column) {
        if (column != DownLoadTaskDlg::COL_PERCENT || item->text(column) == QStringLiteral("0.0%"))
            return;
        if (++showingProgress == 1 && list->TaskCount() == 2) {
            list->resize(560, 160);
            Shot(list, "backup_list");
            Shot(DownloadTipsLabel::GetInstance(), "backup_count");
            Shot(m_panel, "backup_panel");
        }
    });
    ASSERT_TRUE(PumpUntil([&] { return Downloads().empty() && CWorkerCall::Pending() == 0; }));
    EXPECT_GT(showingProgress, 0);
    // Only the folder setting may be missing here; no channel is refused.
    const QStringList refused = answer.Texts().filter(QRegularExpression(QStringLiteral("^(?!") +
                                                      QRegularExpression::escape(Text("IDCS_BACKUP_PATH_ERROR")) +
                                                      QStringLiteral("$)")));
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(AlertText().count(Text("IDCS_BACKUP_START_PATH")), 2) << AlertText().toStdString();
    EXPECT_EQ(AlertText().count(Text("IDCS_BACKUP_SUCCESS_DONE")), 2) << AlertText().toStdString();
    EXPECT_EQ(list->TaskCount(), 0);
    EXPECT_EQ(DownloadTipsLabel::GetInstance()->Count(), 0);

    const QStringList files = PlayableFiles(Folder());
    ASSERT_EQ(files.size(), 3) << files.join(QLatin1Char(' ')).toStdString();
    // Each completion names the files its download wrote: one and two, all three in all.
    QStringList named;
    std::vector<int> perDownload;
    for (const QString& line : AlertText().split(QLatin1Char('\n'))) {
        if (!line.startsWith(Text("IDCS_BACKUP_SUCCESS_DONE")))
            continue;
        const QStringList paths = line.mid(Text("IDCS_BACKUP_SUCCESS_DONE").size()).split(QStringLiteral(", "));
        perDownload.push_back(paths.size());
        for (const QString& path : paths) {
            EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
            named << QFileInfo(path).fileName();
        }
    }
    std::sort(perDownload.begin(), perDownload.end());
    EXPECT_EQ(perDownload, (std::vector<int>{1, 2}));
    named.sort();
    EXPECT_EQ(named, files);
    // Base name, then the first frame's time: the size change starts a file of its own.
    QStringList stamps;
    const QRegularExpression pattern(QStringLiteral("^20210304_000000_\\d+_(\\d{14})\\.avi$"));
    for (const QString& name : files) {
        const QRegularExpressionMatch match = pattern.match(name);
        EXPECT_TRUE(match.hasMatch()) << name.toStdString();
        stamps << match.captured(1);
    }
    stamps.sort();
    ASSERT_EQ(stamps.size(), 3);
    EXPECT_TRUE(stamps[0].startsWith(QStringLiteral("20210304"))) << "named after the first frame's day";
    EXPECT_EQ(stamps[0], stamps[1]) << "both downloads start with the same recording";
    const auto time = [](const QString& stamp) { return QTime::fromString(stamp.right(6), QStringLiteral("hhmmss")); };
    EXPECT_EQ(time(stamps[0]).secsTo(time(stamps[2])), 30) << "the second file starts at the size change";
}

// After a click into a field, digits typed replace the section under the pointer.
TEST_F(BackupPanelTest, DigitsTypedAfterAClickChangeTheTimeFields)
{
    m_panel->show();
    QApplication::setActiveWindow(m_panel);
    SetDay(kDay, kDay + 86399);
    const QString day = QDateTime::fromSecsSinceEpoch(kDay).date().toString(Qt::ISODate);
    // "yyyy-MM-dd hh:mm:ss": the day starts at 8, the hour at 11, the minutes at 14.
    ClickAndType(m_panel->StartEdit(), 11, QStringLiteral("12"));
    ClickAndType(m_panel->EndEdit(), 15, QStringLiteral("30"));
    EXPECT_EQ((day + QStringLiteral(" 12:00:00")).toStdString(), m_panel->StartEdit()->text().toStdString());
    EXPECT_EQ((day + QStringLiteral(" 23:30:59")).toStdString(), m_panel->EndEdit()->text().toStdString());
    ClickAndType(m_panel->StartEdit(), 9, QStringLiteral("02"));
    EXPECT_EQ((day.left(8) + QStringLiteral("02 12:00:00")).toStdString(),
              m_panel->StartEdit()->text().toStdString());
}
