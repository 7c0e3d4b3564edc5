/*
 * Drives the local log page as a user would: rows are put into the log, the page searches them,
 * and the tests read its result list, tree, labels, buttons and exported files. The page's dialogs
 * are replaced by canned answers, so nothing waits for input. The fixture places its rows an hour
 * in the past and gives the page a time window around them; a test whose records carry the current
 * time has to move the end of that window first. Further tests cover the mask board, the user
 * filter and the export thread by themselves.
 */
#include "LogTestSupport.h"
#include "ReadableText.h"

#include "system/CAppLogCtrl.h"
#include "system/LocalLogUserDlg.h"
#include "system/LocalLogViewTopWnd.h"
#include "system/LogBoard.h"
#include "system/LogItemTextDlg.h"
#include "system/OptionButton.h"
#include "system/WriteLogThread.h"
#include "config/CAppHelper.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/VistaTreeWidget.h"

#include "Lexa.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// Expected texts are looked up by the same ids as the page's, so the tests don't depend on the
// language in use.
QString Text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// The page with its dialogs answered by the test.
class Page : public LocalLogViewTopWnd
{
public:
    Page() : LocalLogViewTopWnd(nullptr) { resize(1280, 800); }

    // Errors pile up over the life of the page; a test that provokes several clears the list
    // between them.
    QStringList errors;
    // The answer to the export dialog, used as it stands, so a test can choose a name without the
    // .txt ending.
    QString path;
    QString proposed; // what the last dialog proposed
    bool replace = false;
    // Counts each question about replacing a file, so a test can tell a refusal by the user from
    // an export that never asked.
    int replaceAsked = 0;

protected:
    QString askExportPath(const QString& proposedPath) override
    {
        proposed = proposedPath;
        return path;
    }
    bool confirmReplace(const QString&) override
    {
        ++replaceAsked;
        return replace;
    }
    void showError(const QString& text) override { errors << text; }
};

class LogPage : public log_test::LogTest
{
protected:
    void SetUp() override
    {
        log_test::LogTest::SetUp();
        // One hour back, so the rows a test places from here on are set apart from records written
        // with the current time.
        m_base = QDateTime::currentDateTime().toSecsSinceEpoch() - 3600;
    }

    std::unique_ptr<Page> MakePage()
    {
        auto page = std::make_unique<Page>();
        // Events posted while the page was built are handled before the times are set, so they
        // can't change the window afterwards.
        QCoreApplication::processEvents();
        page->startEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(m_base - 10));
        // The window runs from 10 seconds before m_base to 1000 after it. A record stamped with
        // the current time lies about 3600 seconds after m_base and is outside it until a test
        // moves the end.
        page->endEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(m_base + 1000));
        return page;
    }

    // Rows are one second apart, starting at m_base, so 130 rows end at m_base + 129, still inside
    // the window of MakePage.
    void AddRows(int n, unsigned int code = 0x401)
    {
        for (int i = 0; i < n; ++i)
            LOG_AddOperateLogRecord(code, 8, "adam", 4609, 0, 1, m_base + i);
    }

    static void WaitExport(Page& page)
    {
        // The ASSERT leaves only this helper when the export doesn't end; the calling test goes on
        // with its own checks.
        ASSERT_TRUE(waitFor([&page] { return !page.exportRunning(); }));
    }

    static QStringList ReadLines(const QString& path)
    {
        QFile f(path);
        // An ASSERT can't be used here, since it returns without a value and this function returns
        // a list.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        // The file must end with a line break, which makes split() give an empty last part; it is
        // taken off so that the count equals the real lines.
        EXPECT_EQ(lines.takeLast(), QString());
        return lines;
    }

    qint64 m_base = 0;
};

TEST_F(LogPage, SearchSpanIsCheckedBeforeTheResultIsCleared)
{
    AddRows(3);
    auto page = MakePage();
    page->slot_searchLog();
    ASSERT_EQ(page->resultRows().size(), 4u - 1u);
    const QDateTime start = QDateTime::fromSecsSinceEpoch(m_base);
    // The limit is inclusive: 604800 seconds is exactly seven days and passes, one second more is
    // refused. A span of zero is allowed, and only an end before the start gets the other error.
    struct Case {
        qint64 span;
        const char* error; // null: accepted
    } cases[] = {
        {604800, nullptr}, {0, nullptr}, {604801, "IDCS_PROMPT_SEARCH_ONE_WEEK_LOG"},
        {-1, "IDCS_PROMPT_INQUIRE_START_END_TIME"},
    };
    for (const Case& c : cases) {
        page->errors.clear();
        page->startEdit()->setDateTime(start);
        page->endEdit()->setDateTime(start.addSecs(c.span));
        // Taken anew for each case, because an accepted search before it has replaced the rows.
        const size_t before = page->resultRows().size();
        page->slot_searchLog();
        if (c.error == nullptr) {
            EXPECT_TRUE(page->errors.isEmpty()) << c.span;
        } else {
            EXPECT_EQ(page->errors, QStringList{Text(c.error)}) << c.span;
            EXPECT_EQ(page->resultRows().size(), before) << "a refused span keeps the rows";
        }
    }
}

TEST_F(LogPage, MotionAloneNeedsAChannelButSensorAlarmsDoNot)
{
    auto page = MakePage();
    // Sub types of a non-operator: login 0x10, motion 0x40, sensor 0x80, ...
    OptionButton* motion = nullptr;
    OptionButton* sensor = nullptr;
    for (OptionButton* b : page->childBoard()->subButtons()) {
        if (b->mask() == 0x40)
            motion = b;
        if (b->mask() == 0x80)
            sensor = b;
    }
    ASSERT_TRUE(motion && sensor);
    // With no sub type singled out, the first click selects that type alone, so the mask is 0x40
    // and not everything except 0x40.
    QTest::mouseClick(motion, Qt::LeftButton);
    EXPECT_EQ(page->childBoard()->getSelectMask(), 0x40u);
    page->slot_searchLog();
    EXPECT_EQ(page->errors, QStringList{Text("IDCS_SELECT_MP")});

    page->errors.clear();
    // The second click on the motion button clears the last toggle, which puts the board back to
    // all; the click on the sensor button then starts a new selection, giving 0x80 and not 0xC0.
    QTest::mouseClick(motion, Qt::LeftButton);
    QTest::mouseClick(sensor, Qt::LeftButton);
    EXPECT_EQ(page->childBoard()->getSelectMask(), 0x80u);
    LOG_AddAlarmLogRecord(0x80, 900, 770);
    // The alarm record is written without a time of its own, so the window is extended past the
    // present to take it in.
    page->endEdit()->setDateTime(QDateTime::currentDateTime().addSecs(60));
    page->slot_searchLog();
    EXPECT_TRUE(page->errors.isEmpty());
    EXPECT_EQ(page->resultRows().size(), 1u);
}

TEST_F(LogPage, BoardMasksFollowTheUserLevel)
{
    // The masks are sums of code groups. 0x1C0 is 0x40, 0x80 and 0x100, the alarm codes, which
    // user 8 has and the other two lack; 0x1FC00 is common to the three users.
    struct Case {
        unsigned int user;
        tuint32 mainMask;
        bool userFilter;
    } cases[] = {{8, 0x1FC00 | 0x40010 | 0x1C0, true}, {7, 0x1FC00 | 0x10, false},
                 {99, 0x1FC00, true}};
    for (const Case& c : cases) {
        Login(c.user);
        // A new page is made after each login, because the boards are judged as they stand on a
        // fresh page.
        auto page = MakePage();
        EXPECT_EQ(page->mainBoard()->getSelectMask(), c.mainMask) << c.user;
        // Before a click, the child board covers the same codes as the main board.
        EXPECT_EQ(page->childBoard()->getSelectMask(), c.mainMask) << c.user;
        EXPECT_EQ(page->isOperator(), c.user == 7);
        EXPECT_EQ(!page->userFilter()->isHidden(), c.userFilter) << c.user;
    }
}

TEST_F(LogPage, AnOperatorSeesOnlyTheirOwnRows)
{
    LOG_AddOperateLogRecord(0x401, 7, "olga", 4609, 0, 1, m_base);
    LOG_AddOperateLogRecord(0x401, 8, "adam", 4609, 0, 1, m_base + 1);
    LOG_AddLoginLogRecord(0x11, 8, "adam", 4609);
    Login(7);
    auto page = MakePage();
    // The login record of the other user has the current time. Without the later end it would be
    // left out by its time, and its absence would say nothing about the operator's limit.
    page->endEdit()->setDateTime(QDateTime::currentDateTime().addSecs(60));
    page->slot_searchLog();
    auto rows = page->resultRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().dwUserID, 7u);
}

TEST_F(LogPage, ABroadcastShowsAsOneRow)
{
    // The three records differ only in their device; code, user and time are the same, as one
    // broadcast writes them.
    for (unsigned int device : {21u, 22u, 23u})
        LOG_AddOperateLogRecord(0x10005, 8, "adam", 4609, device, 1, m_base);
    auto page = MakePage();
    page->slot_searchLog();
    ASSERT_EQ(page->resultRows().size(), 1u);
    auto groups = page->groups();
    ASSERT_EQ(groups.size(), 1u);
    // The two devices that get no row of their own are still kept: the group behind the row holds
    // all three records.
    EXPECT_EQ(groups.begin()->second.size(), 3u);
}

TEST_F(LogPage, PagesOf64RowsWithTheirLabelAndButtons)
{
    // 65 is one more than a page holds, the smallest count that needs a second page.
    AddRows(65, 0x8001);
    auto page = MakePage();
    page->slot_searchLog();
    ASSERT_EQ(page->resultRows().size(), 65u);
    // The arguments are the current page, the number of pages and the number of rows: 65 rows at
    // 64 to a page make 2 pages.
    EXPECT_EQ(page->pageLabel()->text(), Text("IDCS_CURRENT_PAGE_ALL_D_D_D").arg(1).arg(2).arg(65));
    EXPECT_EQ(page->logList()->topLevelItemCount(), 64);
    EXPECT_TRUE(page->button("IDCS_NEXT_PAGE")->isEnabled());
    EXPECT_TRUE(page->button("IDCS_LAST_PAGE")->isEnabled());
    EXPECT_FALSE(page->button("IDCS_FIRST_PAGE")->isEnabled());
    QTest::mouseClick(page->button("IDCS_NEXT_PAGE"), Qt::LeftButton);
    ASSERT_EQ(page->logList()->topLevelItemCount(), 1);
    // The index goes on across pages; the only row of page two is 65, not 1.
    EXPECT_EQ(page->logList()->topLevelItem(0)->text(0), "65");
    EXPECT_EQ(page->logList()->topLevelItem(0)->text(4),
              Text("IDCS_SAVE_SYSTEM_CONFIG") + ": " + Text("IDCS_SUCCESS"));
    EXPECT_FALSE(page->button("IDCS_NEXT_PAGE")->isEnabled());
    EXPECT_TRUE(page->button("IDCS_PREVIOUS_PAGE")->isEnabled());
}

// Fixed: "Start Time", "End Time" and the page count were dark grey on the log's near-black
// plate. They, and every other label of the page, stand out from it as the skin draws them.
TEST_F(LogPage, TheTimeAndPageLabelsCanBeRead)
{
    AddRows(3);
    auto page = MakePage();
    page->show();
    page->slot_searchLog();
    ASSERT_EQ(page->logList()->topLevelItemCount(), 3);
    // Finds a label by its exact text and gives null when there is none, which the loop below
    // checks before it measures the contrast.
    const auto labelOf = [&page](const QString& text) -> QWidget* {
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    };
    const struct {
        const char* name;
        QWidget* label;
    } labels[] = {
        {"start time", labelOf(Text("IDCS_START_TIME"))},
        {"end time", labelOf(Text("IDCS_END_TIME"))},
        {"page count", page->pageLabel()},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        ASSERT_NE(nullptr, l.label);
        EXPECT_GE(readable_text::Contrast(l.label), 4.5);
    }
    // Goes over the whole page, so a label that isn't in the list above is covered too.
    const QStringList unreadable = readable_text::Unreadable(page.get());
    EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(", ").toStdString();
}

// Fixed: a device configuration save that was not stored read as a change of the configuration.
TEST_F(LogPage, TheContentSaysWhatFailedAndAStoredChangeReadsAsItAlwaysDid)
{
    const QString failed = Text("IDCS_FAIL_LOG");
    // Three ways to show an outcome: 0x4003 names only a failure, 0x8001 names success and failure
    // alike, and 0x401 names neither, even with a success byte of 0.
    const struct {
        unsigned int code;
        signed char success;
        QString content;
    } cases[] = {
        {0x4003, 1, Text("IDCS_CHANGE_DEV_CONFIG")},
        {0x4003, 0, Text("IDCS_CHANGE_DEV_CONFIG") + ": " + failed},
        {0x8001, 1, Text("IDCS_SAVE_SYSTEM_CONFIG") + ": " + Text("IDCS_SUCCESS")},
        {0x8001, 0, Text("IDCS_SAVE_SYSTEM_CONFIG") + ": " + failed},
        {0x401, 0, Text("IDCS_SEARCH_LOG_LOG")},
    };
    // Each record gets its own second, so the times of the cases are all different.
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        LOG_AddOperateLogRecord(cases[i].code, 8, "adam", 4609, 0, cases[i].success,
                                static_cast<unsigned int>(m_base + static_cast<qint64>(i)));
    auto page = MakePage();
    page->slot_searchLog();
    // Row by row with the record it shows.
    const std::list<LocalLogViewTopWnd::LogRecord> records = page->resultRows();
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), records.size());
    int row = 0;
    // No order of the rows is assumed: the code and success byte of a record pick its case, and
    // row walks the tree in step with the list. The five records fit on one page, so the two
    // positions agree.
    for (const LocalLogViewTopWnd::LogRecord& record : records) {
        SCOPED_TRACE(row);
        for (const auto& c : cases) {
            if (c.code == record.dwType && c.success == static_cast<signed char>(record.bySuccess)) {
                EXPECT_EQ(c.content.toStdString(), page->logList()->topLevelItem(row)->text(4).toStdString());
            }
        }
        ++row;
    }
}

// Fixed: a device configuration save whose outcome was not known (the device did not answer)
// read as failed. Each outcome as the save hook writes it into the record's success byte, and as
// its row reads; a byte the log gives no meaning reads as failed, as it always did.
TEST_F(LogPage, EachOutcomeOfADeviceConfigurationSaveReadsAsItsOwn)
{
    const QString change = Text("IDCS_CHANGE_DEV_CONFIG");
    const struct {
        const char* name;
        unsigned int node;
        signed char flag;
        QString content;
    } cases[] = {
        {"stored", 101, CHelperBase::LOG_SUCCEEDED, change},
        {"failed or refused", 102, CHelperBase::LOG_FAILED, change + ": " + Text("IDCS_FAIL_LOG")},
        {"not known", 103, CHelperBase::LOG_OUTCOME_NOT_KNOWN, change + ": " + Text("IDCS_NOT_KNOWN_LOG")},
        {"a byte of no meaning", 104, 7, change + ": " + Text("IDCS_FAIL_LOG")},
    };
    // All cases write the same code, so the node id is what ties a record to its case afterwards.
    for (const auto& c : cases)
        CAppLogCtrl::GetInstance()->AddLogDeviceCfgSave(c.node, c.flag);
    auto page = MakePage();
    // The save hook is given no time, so the end is moved past the present for its records to be
    // found.
    page->endEdit()->setDateTime(QDateTime::currentDateTime().addSecs(60));
    page->slot_searchLog();
    const std::list<LocalLogViewTopWnd::LogRecord> records = page->resultRows();
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), records.size());
    int row = 0;
    for (const LocalLogViewTopWnd::LogRecord& record : records) {
        const auto c = std::find_if(std::begin(cases), std::end(cases),
                                    [&record](const auto& k) { return k.node == record.dwNodeID; });
        ASSERT_NE(std::end(cases), c) << record.dwNodeID;
        SCOPED_TRACE(c->name);
        EXPECT_EQ(0x4003u, record.dwType);
        // Compared as an unsigned byte: a negative flag such as -1 would read back as 255 and must
        // still count as equal.
        EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(c->flag)), static_cast<int>(record.bySuccess));
        EXPECT_EQ(c->content.toStdString(), page->logList()->topLevelItem(row)->text(4).toStdString());
        ++row;
    }
    // If both ids gave the same text, the checks above couldn't tell an unknown outcome from a
    // failed one.
    EXPECT_NE(Text("IDCS_NOT_KNOWN_LOG"), Text("IDCS_FAIL_LOG"));
}

TEST_F(LogPage, ExportWritesEveryRowOwnerOnlyWithOneLinePerRow)
{
    // 130 rows fill two pages and put 2 on a third, so an export of only the visible page would
    // come out too short.
    AddRows(130);
    auto page = MakePage();
    page->slot_searchLog();
    ASSERT_EQ(page->resultRows().size(), 130u);
    page->path = m_dir.filePath("a.log");
    page->slot_exportLog();
    // The button is off while the export runs and comes back once it has ended.
    EXPECT_FALSE(page->button("IDCS_EXPORT")->isEnabled());
    WaitExport(*page);
    EXPECT_TRUE(page->button("IDCS_EXPORT")->isEnabled());
    const QString written = m_dir.filePath("a.log.txt");
    const QStringList lines = ReadLines(written);
    // One header line and 130 rows.
    ASSERT_EQ(lines.size(), 131);
    // Each field is followed by a tab, the last one too, in the header line.
    EXPECT_TRUE(lines[0].endsWith('\t'));
    EXPECT_TRUE(lines[0].startsWith(Text("IDCS_INDEX") + "\t"));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split('\t');
        ASSERT_EQ(fields.size(), 7) << i;
        EXPECT_EQ(fields[0], QString::number(i));
    }
    // A field with a tab or a line break must not split its row.
    EXPECT_EQ(WriteLogThread::line({"1", "a\tb", "c\nd\r"}), "1\ta b\tc d ");
    struct stat st {};
    ASSERT_EQ(::stat(written.toUtf8().constData(), &st), 0);
    // Only the nine permission bits are compared; 0600 lets the owner read and write and gives
    // nobody else access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(page->errors.isEmpty());
}

// Fixed: an export cut short was reported as written, and the part of it looked like the whole.
TEST_F(LogPage, AnExportCutShortIsNotWrittenAndLeavesNoFile)
{
    // Asked to stop as it starts, as the page does when it goes during an export.
    struct CutShort : WriteLogThread {
        using WriteLogThread::WriteLogThread;
        void run() override
        {
            // The request is made from inside run() because QThread drops one made before the
            // thread is running.
            requestInterruption();
            WriteLogThread::run();
        }
    };
    const QString path = m_dir.filePath("cut.txt");
    // Three empty records are enough, since the thread is interrupted before it begins its work.
    CutShort thread(path, QStringLiteral("header\n"), std::list<LocalLogViewTopWnd::LogRecord>(3),
                    LocalLogViewTopWnd::GroupMap());
    // The spy records in the thread that emits, so the signal is there after wait() without an
    // event loop.
    QSignalSpy finished(&thread, &WriteLogThread::sig_finish);
    thread.start();
    ASSERT_TRUE(thread.wait(30000));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(QFile::exists(path));
}

// The export's dialog proposes a file in the user's home, then in the folder of the last
// export; a file of the program's own folder is not written over. Fixed: the dialog proposed a
// bare name, which opened it in the program's folder beside the program's files.
TEST_F(LogPage, TheExportStartsAtHomeAndNeverGoesOverTheProgramsFiles)
{
    QTemporaryDir app;
    CAppHelper::SetApplicationDir(app.path());
    // The application folder is shared by the whole process; the destructor resets it even when an
    // ASSERT leaves the test early, so later tests don't inherit it.
    struct Restore {
        ~Restore() { CAppHelper::SetApplicationDir(QString()); }
    } restore;
    QFile own(app.filePath(QStringLiteral("readme.txt")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the program's");
    own.close();
    // The link lies outside the program's folder but leads to a file in it, so comparing folder
    // names alone wouldn't catch it.
    ASSERT_TRUE(QFile::link(own.fileName(), m_dir.filePath(QStringLiteral("link.txt"))));
    AddRows(2);
    auto page = MakePage();
    page->slot_searchLog();
    // The user agrees to every replacement, so a refusal below can't come from that question.
    page->replace = true;

    page->path = m_dir.filePath(QStringLiteral("first.txt"));
    page->slot_exportLog();
    WaitExport(*page);
    EXPECT_EQ(QDir::homePath(), QFileInfo(page->proposed).absolutePath());
    EXPECT_TRUE(QFileInfo(page->proposed).fileName().startsWith(QStringLiteral("Log_")));
    EXPECT_TRUE(QFile::exists(page->path));

    // The file is reached in three ways: directly, through the link, and as "readme", which
    // becomes the protected readme.txt only once the ending is added.
    for (const QString& refused : {own.fileName(), m_dir.filePath(QStringLiteral("link.txt")),
                                   app.filePath(QStringLiteral("readme"))}) {
        SCOPED_TRACE(refused.toStdString());
        page->errors.clear();
        page->path = refused;
        page->slot_exportLog();
        EXPECT_FALSE(page->exportRunning());
        const QString written = refused.endsWith(QStringLiteral(".txt")) ? refused : refused + QStringLiteral(".txt");
        EXPECT_EQ(QStringList{Text("IDCS_EXPORT_OVER_PROGRAM_FILE").arg(written)}, page->errors);
        // A refused path doesn't become the last folder: after the attempt in the program's folder
        // the dialog still proposes the folder of first.txt.
        EXPECT_EQ(m_dir.path(), QFileInfo(page->proposed).absolutePath()) << "the last folder";
    }
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    // The content is read back, since an error message alone doesn't prove that the file was left
    // as it was.
    EXPECT_EQ(QByteArray("the program's"), own.readAll());
}

TEST_F(LogPage, ExportFileNames)
{
    AddRows(2);
    auto page = MakePage();
    page->slot_searchLog();
    // The ending is matched without regard to case, so "a.TXT" stays as it is; another ending
    // isn't replaced but followed by .txt, as in "c.csv.txt".
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {{"a.TXT", "a.TXT"}, {"b", "b.txt"}, {"c.csv", "c.csv.txt"}, {"d.txt", "d.txt"}};
    for (const Case& c : cases) {
        page->path = m_dir.filePath(c.chosen);
        page->slot_exportLog();
        WaitExport(*page);
        EXPECT_TRUE(QFile::exists(m_dir.filePath(c.written))) << c.chosen;
    }
    // The dialog asked about "e.log", not about the "e.log.txt" written in its place.
    QFile old(m_dir.filePath("e.log.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("keep");
    old.close();
    page->path = m_dir.filePath("e.log");
    page->replace = false;
    page->slot_exportLog();
    WaitExport(*page);
    // One question in the whole test: the four files above were new, and only e.log.txt already
    // existed.
    EXPECT_EQ(page->replaceAsked, 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("keep"));
    old.close();

    // A path that ends with a slash has no file name and is refused before a file is opened.
    page->path = m_dir.filePath("dir/");
    page->slot_exportLog();
    EXPECT_EQ(page->errors, QStringList{Text("IDCS_PROMPT_EMPTY_PATH")});
    page->errors.clear();
    page->path = m_dir.filePath("missing/f.txt");
    page->slot_exportLog();
    WaitExport(*page);
    // Lets an error that is still queued reach the page before the list is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->errors, QStringList{Text("IDCS_OPEN_FILE_FAILED")});
}

TEST_F(LogPage, LogBoardReturnsToAllWhenEveryToggleIsCleared)
{
    // The spy can store the mask only if its type is known to Qt's meta system under the name the
    // signal uses.
    qRegisterMetaType<tuint32>("tuint32");
    LogBoard board(nullptr);
    board.addSubButton("a", 0x10);
    board.addSubButton("b", 0x20);
    QSignalSpy spy(&board, &LogBoard::sig_sendMask);
    QTest::mouseClick(board.subButtons()[0], Qt::LeftButton);
    QTest::mouseClick(board.subButtons()[1], Qt::LeftButton);
    QTest::mouseClick(board.subButtons()[0], Qt::LeftButton);
    QTest::mouseClick(board.subButtons()[1], Qt::LeftButton);
    QList<tuint32> masks;
    for (const auto& args : spy)
        masks << args[0].value<tuint32>();
    // The clicks give a alone (0x10), a and b (0x30), b alone (0x20), and then none, which counts
    // as all and is sent as 0x30 again, not as 0.
    EXPECT_EQ(masks, (QList<tuint32>{0x10, 0x30, 0x20, 0x30}));
    EXPECT_TRUE(board.allButton()->isSelect());
    // After the buttons are replaced, the old masks must be gone too: a click on d sends 0x800
    // with nothing left of 0x30.
    board.removeAllButton();
    board.addSubButton("c", 0x400);
    board.addSubButton("d", 0x800);
    spy.clear();
    QTest::mouseClick(board.subButtons()[1], Qt::LeftButton);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].value<tuint32>(), 0x800u);
}

TEST_F(LogPage, UserFilterChecksEveryoneFirstAndNewUsersLater)
{
    LocalLogUserDlg dlg(nullptr);
    QCoreApplication::processEvents();
    std::set<unsigned int> users;
    dlg.GetSelectedUser(users);
    EXPECT_EQ(users, (std::set<unsigned int>{7, 8}));
    // Everyone was checked, so reversing the selection leaves nobody.
    dlg.slot_reverseAllButton();
    users.clear();
    dlg.GetSelectedUser(users);
    EXPECT_TRUE(users.empty());
    dlg.slot_selectAllButton();
    warden_test::ApplyUsers({warden_test::User(9, "nina", warden_test::LEVEL_OPERATOR)});
    QCoreApplication::processEvents();
    users.clear();
    dlg.GetSelectedUser(users);
    // The new user appears in the list, which now has three entries, but isn't checked, although
    // everyone was selected just before.
    EXPECT_EQ(users, (std::set<unsigned int>{7, 8}));
    EXPECT_EQ(dlg.userList()->topLevelItemCount(), 3);
}

TEST_F(LogPage, DetailAndAbnormalLogAsTheOperatorSeesThem)
{
    AddRows(3, 0x8001);
    LOG_AddAbnormalLogRecord(12, "decoder", "vesko", "frame lost");
    // Created before the page, so that style messages from building the page are caught as well.
    MessageLog messages;
    auto page = MakePage();
    page->endEdit()->setDateTime(QDateTime::currentDateTime().addSecs(60));
    page->show();
    page->slot_searchLog();
    // The abnormal record is inside the window too, yet the ordinary search shows only the three
    // rows.
    ASSERT_EQ(page->logList()->topLevelItemCount(), 3);

    QString detail;
    // Has to be set up before the double click, because the modal dialog holds that call until it
    // is closed; the text is copied out first.
    whenModalShown([&detail](QWidget* box) {
        if (auto* dlg = qobject_cast<LogItemTextDlg*>(box))
            detail = dlg->text();
        box->close();
    });
    page->slot_logListDoubleClieked(page->logList()->topLevelItem(1));
    EXPECT_TRUE(detail.startsWith(Text("IDCS_INDEX") + " : 2\n")) << detail.toStdString();
    EXPECT_TRUE(detail.contains(Text("IDCS_CONTENT") + " : " + Text("IDCS_SAVE_SYSTEM_CONFIG")
                                + ": " + Text("IDCS_SUCCESS") + "\n"));

    // A look at the page with its rows: styled, not blank.
    const QImage shot = page->grab().toImage();
    shot.save(QString(QV_TEST_BINARY_DIR) + "/tests/local_log_page.png");
    QSet<QRgb> colours;
    // Every third pixel in both directions is enough to tell a drawn page from a blank one, which
    // would have only a few colours.
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
    EXPECT_TRUE(messages.styleProblems().isEmpty()) << messages.styleProblems().join("; ").toStdString();

    // The ordinary rows are about an hour old and fall out of this window, while the abnormal
    // record was written just now.
    page->startEdit()->setDateTime(QDateTime::currentDateTime().addSecs(-60));
    QTest::keyClick(page.get(), Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(page->logList()->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = page->logList()->topLevelItem(0);
    EXPECT_EQ(row->text(1), Text("IDCS_EXECPTION_LOG"));
    EXPECT_EQ(row->text(4), "frame lost");
    EXPECT_EQ(row->text(5), "decoder");
    // The last column joins the fourth-listed source name with its number, the third and first
    // arguments of the record above.
    EXPECT_EQ(row->text(6), "vesko : 12");
    EXPECT_FALSE(page->button("IDCS_EXPORT")->isEnabled()) << "the abnormal log is never exported";
}

} // namespace
