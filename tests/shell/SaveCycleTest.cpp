// The save cycle of configuration pages through the database manager and the local-data
// manager: one completion per save however the two answers race, a failed store or a missing
// answer ends with an error and no rollback, an empty pack saves nothing, the wait box cannot
// be closed by a key.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "funcpage/CExeShortcutCmdObject.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/CFuncPageWorkLayerWidget.h"
#include "funcpage/CSavePath.h"
#include "funcpage/WaitingDlg.h"
#include "shell/CHelperBase.h"
#include "system/CAppLogCtrl.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CLocalConfigManager.h"
#include "CLocalOtherDataManager.h"
#include "ConfigPackItemID.h"
#include "LocalCfgStruct.h"
#include "Lexa.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

using namespace CONFIGPACK_STRUCT;

namespace {

// The page under test: the production page class plus a helper that puts one known block into its
// pack, so SaveConfig has something to store.
class SavePage : public CFuncPageWorkLayerWidget
{
public:
    // A pack with one local settings block: the days the local logs are kept.
    void FillPack()
    {
        // A finished save leaves the page with a null pack, so a new one must be created before
        // each save and before GetConfigPack is dereferenced.
        CreateConfigPack();
        AppendLogDays(*GetConfigPack());
    }

    // Static so that the Commit test can put the same block into the pack that Commit hands to its
    // callback.
    static void AppendLogDays(CConfigPack& pack)
    {
        _tagLocal_Log_Maintian_Param days = {30};
        NCFG_ITEM_HEAD head;
        // Clears the header fields that are not set below; otherwise stack garbage would go into
        // the pack with them.
        std::memset(&head, 0, sizeof(head));
        head.itemID = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_LOCAL_LOG_MAINTAIN;
        head.num = 1;
        head.operatorType = OPERATOR_MODIFY;
        // The block holds a single struct, so both lengths are its size and match the buffer
        // passed below.
        head.subLen = sizeof(days);
        head.len = sizeof(days);
        pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&days));
    }
};

// The command of a registered page: records what the registry asks of it.
class RecordingCommand : public CExeShortcutCmdObject
{
public:
    // The page may be null, as for the first page of the group in OpenPageInGroup; ExecutCmd then
    // only counts. The page is not owned.
    explicit RecordingCommand(CFuncPageViewLayerWidget* page) : m_pPage(page) {}
    bool ExecutCmd(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override
    {
        if (m_pPage)
            m_pPage->SetExeParam(nodeId, param);
        ++executed;
        return true;
    }
    bool Show() override { ++shown; return true; }
    bool Hide() override { ++hidden; return true; }
    int executed = 0;
    int shown = 0;
    int hidden = 0;

private:
    CFuncPageViewLayerWidget* m_pPage;
};

// Each test gets a fresh copy of the database in a temporary directory, both managers started on
// it, and one page whose SaveResult signals are counted in m_nResults. The managers are
// singletons, so TearDown has to stop them and undo static settings before the next test.
class SaveCycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widgetTestApp();
        CAppLogCtrl::GetInstance();
        m_pApp.reset(new TempAppDir);
        // The path lies in the temporary directory, which must therefore exist before the managers
        // start.
        StartManagers(m_pApp->file(QStringLiteral("SystemDb.db3")));
        m_pPage.reset(new SavePage);
        m_nResults = 0;
        // A direct connection runs the lambda in the thread that emits the signal, at the moment
        // it does, so the count misses nothing that is still queued. The page is also the context
        // object, so the connection ends with it.
        QObject::connect(m_pPage.get(), &CFuncPageWorkLayerWidget::SaveResult, m_pPage.get(),
                         [this](unsigned long, long) { ++m_nResults; }, Qt::DirectConnection);
    }

    void TearDown() override
    {
        // The page goes first and the temporary directory last, since the database worker has to
        // be stopped before the directory that holds its file is given up.
        m_pPage.reset();
        CDatabaseManager::GetInstance()->Stop();
        CSingleton<CLocalOtherDataManager>::GetInstance()->Stop();
        CSingleton<CLocalOtherDataManager>::GetInstance()->Quit();
        // The limit is static and shared by all pages. Resetting it here also covers tests that
        // shortened it to 100 and then stopped at a failed assertion.
        CFuncPageWorkLayerWidget::SetAnswerLimit(CFuncPageWorkLayerWidget::DEFAULT_ANSWER_LIMIT_MS);
        m_pApp.reset();
    }

    // May be called again in the middle of a test: both managers are stopped first, so a test can
    // move them to another database path, such as one that cannot be opened.
    void StartManagers(const QString& databasePath)
    {
        CDatabaseManager* database = CDatabaseManager::GetInstance();
        database->Stop();
        database->Initial(4609, databasePath);
        database->SetWorkerPeriod(1);
        database->Start();
        CLocalOtherDataManager* localData = CSingleton<CLocalOtherDataManager>::GetInstance();
        localData->Stop();
        localData->Quit();
        localData->Initial(4609);
        localData->SetPassPeriod(1);
        localData->Start();
    }

    // Opens the page in group 77 over the group's first page, so a rollback goes back to it.
    void OpenPageInGroup(RecordingCommand*& first, RecordingCommand*& page)
    {
        CFunPageShortcutManager* registry = CFunPageShortcutManager::GetInstance();
        // The registry holds both commands until DropGroup takes them back and deletes them, so
        // the two pointers must not be used after that call.
        first = new RecordingCommand(nullptr);
        page = new RecordingCommand(m_pPage.get());
        registry->RegisterShortcut(0x1FFF01, QStringLiteral("CMDID_TEST_FIRST"), QString(), first,
                                   0, 77);
        registry->RegisterShortcut(0x1FFF02, QStringLiteral("CMDID_TEST_PAGE"), QString(), page, 0,
                                   77);
        // The order matters: the first page has to be opened before the page under test, or there
        // would be nothing before it to roll back to.
        registry->ExecuteShortcut(0x1FFF01, 77, 0, _tagFunc_Page_Jump_Param());
        registry->ExecuteShortcut(0x1FFF02, 77, 0, _tagFunc_Page_Jump_Param());
    }

    // Has to run before the test ends: the registry outlives the test, and the page's command
    // holds a raw pointer to the page that TearDown destroys.
    void DropGroup()
    {
        CFunPageShortcutManager* registry = CFunPageShortcutManager::GetInstance();
        for (unsigned int id : {0x1FFF01u, 0x1FFF02u}) {
            // Starts as null, so that the delete does nothing if the registry hands no command
            // back.
            CExeShortcutCmdObject* command = nullptr;
            registry->UnRegisterShortcut(id, 77, command);
            delete command;
        }
    }

    std::unique_ptr<TempAppDir> m_pApp;
    std::unique_ptr<SavePage> m_pPage;
    // Atomic because the direct connection counts in whichever thread emits the signal, while the
    // test reads it from its own.
    std::atomic<int> m_nResults;
};

} // namespace

// One page does all the saves, so anything left over from one would disturb the next. A lost
// completion lets the wait run out, and a doubled one lifts the count above the number of saves.
TEST_F(SaveCycle, EachOfAThousandSavesCompletesExactlyOnce)
{
    for (int i = 0; i < 1000; ++i) {
        m_pPage->FillPack();
        m_pPage->ShowWaitWnd(QStringLiteral("saving"));
        // Zero would mean that no save was started, as AnEmptyPackSavesNothing checks.
        ASSERT_GT(m_pPage->SaveConfig(), 0u);
        // The completion reaches the page through the event loop; the count may come last.
        ASSERT_TRUE(waitFor([&] { return !m_pPage->IsSaving() && m_nResults.load() > i; }))
            << "save " << i;
        // The wait above ends at any count above i, so only this equality catches a double
        // completion: after the first save (i = 0) the count must be 1, and 2 fails here.
        ASSERT_EQ(i + 1, m_nResults.load()) << "save " << i;
    }
    EXPECT_EQ(nullptr, m_pPage->GetConfigPack());
    EXPECT_FALSE(m_pPage->GetWaitWnd()->isVisible());
}

TEST_F(SaveCycle, ACompletedSaveRollsBackToThePageBefore)
{
    RecordingCommand* first = nullptr;
    RecordingCommand* page = nullptr;
    OpenPageInGroup(first, page);
    EXPECT_EQ(77u, m_pPage->GetRollbackGroup());
    m_pPage->FillPack();
    m_pPage->ShowWaitWnd(QStringLiteral("saving"));
    m_pPage->SaveConfig();
    // Waits for the page to be hidden and not just for the save to end, because the rollback is
    // the step that the checks below depend on.
    ASSERT_TRUE(waitFor([&] { return page->hidden > 0; }));
    // Opening shows the first page once and the rollback shows it again, so shown is 2 and the
    // difference is 1.
    EXPECT_EQ(1, first->shown - 1) << "shown when opened and again by the rollback";
    // In the session's language (an English session here), from the language file.
    EXPECT_EQ(LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_SUCCESS"),
              m_pPage->GetWaitWnd()->waitText());
    // The literal is checked too, since comparing two lookups of the same key would also pass if
    // the key had no proper text.
    EXPECT_EQ(QStringLiteral("Saved successfully."), m_pPage->GetWaitWnd()->waitText());
    DropGroup();
}

TEST_F(SaveCycle, AFailedDatabaseWriteIsShownAsAFailureAndThePageStays)
{
    RecordingCommand* first = nullptr;
    RecordingCommand* page = nullptr;
    OpenPageInGroup(first, page);
    // The folder does not exist, so no database file can be opened or created there and the write
    // fails. The managers are restarted only now, after the page was opened.
    StartManagers(m_pApp->file(QStringLiteral("no such folder/SystemDb.db3")));
    QString shown;
    // Set up before the save, since the error box stays until a key closes it. The text is
    // recorded only if the box carries the expected message, so a different box lets the wait
    // below run out.
    whenMessageBoxShown([&](QWidget* box) {
        if (LabelTexts(box).contains(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SAVE_DATA_FAIL")))
            shown = LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SAVE_DATA_FAIL");
        typeKey(box, Qt::Key_Return);
    });
    m_pPage->FillPack();
    m_pPage->ShowWaitWnd(QStringLiteral("saving"));
    m_pPage->SaveConfig();
    ASSERT_TRUE(waitFor([&] { return !m_pPage->IsSaving() && !shown.isEmpty(); }));
    EXPECT_EQ(0, page->hidden) << "a failed save does not leave the page";
    EXPECT_FALSE(m_pPage->GetWaitWnd()->isVisible());
    EXPECT_EQ(nullptr, m_pPage->GetConfigPack());
    // A failed write is still an answer, so it raises SaveResult once, just as a successful one
    // does.
    EXPECT_EQ(1, m_nResults.load());
    DropGroup();
}

TEST_F(SaveCycle, AnAnswerThatNeverComesEndsTheWaitWithAnError)
{
    // With the database worker stopped only the local-data manager can answer, so the page waits
    // for the other half until the limit of 100 ms ends the save.
    CDatabaseManager::GetInstance()->Stop();
    CFuncPageWorkLayerWidget::SetAnswerLimit(100);
    bool boxShown = false;
    whenMessageBoxShown([&](QWidget* box) {
        boxShown = LabelTexts(box).contains(
            LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SAVE_DATA_FAIL"));
        typeKey(box, Qt::Key_Return);
    });
    m_pPage->FillPack();
    m_pPage->ShowWaitWnd(QStringLiteral("saving"));
    m_pPage->SaveConfig();
    ASSERT_TRUE(waitFor([&] { return !m_pPage->IsSaving() && boxShown; }));
    EXPECT_FALSE(m_pPage->GetWaitWnd()->isVisible());
    // The late answer finds nobody waiting. The next save waits as long as a real one: a short
    // limit would end it too, with an error box nobody closes, on a slow machine.
    CFuncPageWorkLayerWidget::SetAnswerLimit(CFuncPageWorkLayerWidget::DEFAULT_ANSWER_LIMIT_MS);
    CDatabaseManager::GetInstance()->Start();
    m_pPage->FillPack();
    m_pPage->SaveConfig();
    ASSERT_TRUE(waitFor([&] { return !m_pPage->IsSaving() && m_nResults.load() > 0; }));
    // Unlike a failed write, running into the limit raises no SaveResult, so the two saves leave
    // the count at 1.
    EXPECT_EQ(1, m_nResults.load()) << "only the second save was answered to the page";
}

TEST_F(SaveCycle, AnEmptyPackSavesNothing)
{
    EXPECT_EQ(0u, m_pPage->SaveConfig()) << "no pack";
    // The pack now exists but holds no block. SaveConfig has to return 0 here as well, and also
    // drop the pack and hide the wait box, because no answer will come to do it.
    m_pPage->CreateConfigPack();
    m_pPage->ShowWaitWnd(QStringLiteral("saving"));
    EXPECT_EQ(0u, m_pPage->SaveConfig()) << "an empty pack";
    EXPECT_FALSE(m_pPage->IsSaving());
    EXPECT_EQ(nullptr, m_pPage->GetConfigPack());
    EXPECT_FALSE(m_pPage->GetWaitWnd()->isVisible());
    // Nothing is pending: the next real save is answered once.
    m_pPage->FillPack();
    m_pPage->SaveConfig();
    ASSERT_TRUE(waitFor([&] { return !m_pPage->IsSaving() && m_nResults.load() > 0; }));
    EXPECT_EQ(1, m_nResults.load());
}

// Calls Update by hand, as the managers would, but with another page as the one addressed. If the
// page took these answers for its own, the real save that follows could finish early or be counted
// twice.
TEST_F(SaveCycle, AnAnswerForAnotherPageChangesNothing)
{
    SavePage other;
    CSyncObservable<void*>* database = CDatabaseManager::GetInstance();
    CSyncObservable<void*>* localData = CSingleton<CLocalOtherDataManager>::GetInstance();
    m_pPage->Update(&other, database);
    m_pPage->Update(&other, localData);
    EXPECT_EQ(0, m_nResults.load());
    m_pPage->FillPack();
    m_pPage->SaveConfig();
    ASSERT_TRUE(waitFor([&] { return !m_pPage->IsSaving() && m_nResults.load() > 0; }));
    EXPECT_EQ(1, m_nResults.load());
}

namespace {

// Log hooks that keep the result of every save record written through them (from the database
// worker's thread or the GUI thread).
class SaveLog : public CHelperBase
{
public:
    void AddLogSaveConfigOther(signed char ok) override
    {
        // The record may be written from the database worker's thread while waitFor polls Results
        // from the test's thread.
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Results.push_back(ok);
    }
    // Returns a copy, so the caller can look through it without holding the lock.
    std::vector<int> Results()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Results;
    }

private:
    std::mutex m_Lock;
    std::vector<int> m_Results;
};

} // namespace

TEST_F(SaveCycle, EachSaveWritesOneLogRecordWithItsResult)
{
    SaveLog log;
    // The program's stores with these hooks, as the composition root hands them to the pages.
    struct Hooks
    {
        // The path is built from the two targets, so they must be declared before it: members are
        // constructed in the order of their declaration.
        explicit Hooks(CHelperBase* helper) : path(stores, settings, nullptr, helper)
        {
            CFuncPageWorkLayerWidget::SetSavePath(&path);
        }
        // The pages hold the address of a local object, so it is taken away before that object
        // dies. Hooks is declared after the log and is therefore destroyed before it.
        ~Hooks() { CFuncPageWorkLayerWidget::SetSavePath(nullptr); }
        CStoreTarget stores;
        CSettingsTarget settings;
        CSavePath path;
    } hooks(&log);
    // A failed save shows an error box, which is answered.
    const auto save = [&](std::size_t records, bool fails) {
        if (fails)
            whenMessageBoxShown([](QWidget* box) { typeKey(box, Qt::Key_Return); });
        m_pPage->FillPack();
        m_pPage->ShowWaitWnd(QStringLiteral("saving"));
        m_pPage->SaveConfig();
        return waitFor([&] { return !m_pPage->IsSaving() && log.Results().size() >= records; });
    };
    ASSERT_TRUE(save(1, false)) << "stored";
    StartManagers(m_pApp->file(QStringLiteral("no such folder/SystemDb.db3")));
    ASSERT_TRUE(save(2, true)) << "the database write failed";
    CDatabaseManager::GetInstance()->Stop();
    CFuncPageWorkLayerWidget::SetAnswerLimit(100);
    ASSERT_TRUE(save(3, true)) << "the database never answered";
    // One record per save in order: stored gives 1, the failed write 0 and the missing answer 0.
    EXPECT_EQ((std::vector<int>{1, 0, 0}), log.Results());
}

TEST_F(SaveCycle, CommitStaysGoesBackOrSavesAsTheFillSays)
{
    const struct
    {
        const char* name;
        bool accept;
        bool append;
        bool started;
        int results; // completed saves
        int hidden;  // times the page left by a rollback
    } cases[] = {
        {"a refusal stays and keeps nothing", false, false, false, 0, 0},
        {"a refusal after appending stays and saves nothing", false, true, false, 0, 0},
        {"nothing to store goes back at once", true, false, false, 0, 1},
        {"a change is saved, then the page goes back", true, true, true, 1, 1},
    };
    // The cases share one page, so the count is reset and hides are measured from hiddenBefore;
    // the commands are new in each round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_nResults = 0;
        RecordingCommand* first = nullptr;
        RecordingCommand* page = nullptr;
        OpenPageInGroup(first, page);
        const int hiddenBefore = page->hidden;
        const bool started = m_pPage->Commit("IDCS_SAVING_DATA", [&](CConfigPack& pack) {
            if (c.append)
                SavePage::AppendLogDays(pack);
            return c.accept;
        });
        EXPECT_EQ(c.started, started);
        // The completion arrives through the event loop, which has not run since Commit returned,
        // so the save is certain to be still under way at these checks.
        if (started) {
            EXPECT_TRUE(m_pPage->IsSaving());
            EXPECT_TRUE(m_pPage->GetWaitWnd()->isVisible());
            EXPECT_EQ(LANGUAGE_SRC_GetResourceString("IDCS_SAVING_DATA"),
                      m_pPage->GetWaitWnd()->waitText());
            ASSERT_TRUE(
                waitFor([&] { return !m_pPage->IsSaving() && page->hidden > hiddenBefore; }));
        }
        EXPECT_FALSE(m_pPage->IsSaving());
        EXPECT_EQ(nullptr, m_pPage->GetConfigPack());
        // The cases that start no save may never have created a wait box, so a null box counts as
        // hidden.
        EXPECT_TRUE(!m_pPage->GetWaitWnd() || !m_pPage->GetWaitWnd()->isVisible());
        EXPECT_EQ(c.results, m_nResults.load());
        EXPECT_EQ(c.hidden, page->hidden - hiddenBefore);
        DropGroup();
    }
}

TEST(WaitingDlg, NoKeyClosesIt)
{
    widgetTestApp();
    SavePage page;
    page.ShowWaitWnd(QStringLiteral("first"));
    WaitingDlg* box = page.GetWaitWnd();
    // The keys that cancel a Qt dialog or press its default button. Enter on the keypad arrives
    // with its own modifier, so it is tried both ways; Ctrl+period is the cancel key on macOS.
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Escape, Qt::NoModifier},  {Qt::Key_Return, Qt::NoModifier},
                {Qt::Key_Enter, Qt::NoModifier},   {Qt::Key_Enter, Qt::KeypadModifier},
                {Qt::Key_Period, Qt::ControlModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        QTest::keyClick(box, static_cast<Qt::Key>(k.key), k.modifiers);
        EXPECT_TRUE(box->isVisible());
    }
    page.ShowWaitWnd(QStringLiteral("second"));
    EXPECT_EQ(box, page.GetWaitWnd()) << "one wait box per page";
    EXPECT_EQ(QStringLiteral("second"), box->waitText());
    page.HiddenWaitWnd();
}

// The wait text stands out from the plate the skin draws under it. Fixed: "Saving the data to
// the device..." was dark grey on the near-black plate.
TEST(WaitingDlg, ItsTextStandsOutFromThePlate)
{
    widgetTestApp();
    SavePage page;
    page.ShowWaitWnd(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SAVING_DEVICE_DATA"));
    WaitingDlg* box = page.GetWaitWnd();
    auto* text = box->findChild<QLabel*>(QStringLiteral("waitText"));
    ASSERT_NE(nullptr, text);
    const QImage shot = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The plate: the band below the text.
    const QRect line = text->geometry();
    // Averages the lightness over 20 rows, from 10 to 29 pixels below the text: for a text that
    // ends at row 60 these are rows 70 to 89.
    long sum = 0, count = 0;
    for (int y = line.bottom() + 10; y < line.bottom() + 30; ++y)
        for (int x = line.left(); x <= line.right(); ++x, ++count)
            sum += QColor(shot.pixel(x, y)).lightness();
    const int plate = static_cast<int>(sum / count);
    // The text: the pixel that stands out most from the plate.
    int contrast = 0;
    // Smoothed letter edges blend into the plate, so the largest distance is taken and not an
    // average. It is absolute, so text lighter or darker than the plate both count.
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x)
            contrast = std::max(contrast, std::abs(QColor(shot.pixel(x, y)).lightness() - plate));
    // On a plate of lightness 20, text at 70 is 50 apart and fails, while text at 200 is 180 apart
    // and passes.
    EXPECT_GE(contrast, 100) << "text " << contrast << " apart from the plate (" << plate << ")";
    page.HiddenWaitWnd();
}
