/*
 * Searches the local log by type, time, user and channel, shows the result in pages and exports it
 * to a text file. The main board's mask fills the child board, whose mask decides which filter
 * lists show and what slot_searchLog() queries. The search fills m_rows and m_groups, from which
 * showOnePage() draws page m_nCurPage, and checkButtonState() sets the buttons and the page label.
 * Ctrl+F2 fills m_abnormalRows instead, which is shown while m_rows is empty. An export runs in a
 * WriteLogThread on copies made under m_lock, and slot_writeLogFinish() ends it.
 */
#include "LocalLogViewTopWnd.h"

#include "skin/SkinPictures.h"
#include "CAppLogCtrl.h"
#include "LocalLogUserDlg.h"
#include "LogBoard.h"
#include "LogChannelDlg.h"
#include "LogItemTextDlg.h"
#include "WriteLogThread.h"

#include "config/CAppBasicConfig.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/WaitingDlg.h"
#include "shell/CHelperBase.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/StretchImage.h"
#include "widgets/VistaTreeWidget.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Ledger.h"
#include "Lexa.h"
#include "Warden.h"
#include "widgets/UiText.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

using UiText::Text;

namespace {

// A record's code is one type bit from 0x10 up plus an event number in the low four bits: 0x1004
// is event 4 of type 0x1000. These masks gather type bits; those of the operation, system and
// alarm logs share no bit.
const unsigned int kOperationMask = 0x1FC00;
const unsigned int kSystemMask = 0x40010;
const unsigned int kOperatorSystemMask = 0x10;
const unsigned int kAlarmMask = 0x1C0;
// Types a search filters by the checked channels: 0x40, 0x100, 0x800, 0x1000 and 0x2000. Sensor
// alarms (0x80) are not among them.
const unsigned int kChannelFiltered = 0x3940;
const unsigned int kUserFiltered = 0x1FC10;
const unsigned int kOneWeek = 604800;
const unsigned int kCmdLogMaintain = 0x10207F;

const char* const kHeaders[] = {"IDCS_INDEX", "IDCS_MAIN_TYPE", "IDCS_SUB_TYPE", "IDCS_TIME",
                                "IDCS_CONTENT", "IDCS_USER_SERVER_NAME", "IDCS_NODE_NAME"};
// One width for each entry of kHeaders, in the same order. The constructor indexes this array by
// the header count, so a new column needs an entry in both and a field in each row built.
const int kHeaderWidths[] = {50, 80, 80, 150, 150, 100, 240};

bool IsDwell(unsigned int code)
{
    return code >= 0x805 && code <= 0x808;
}

bool IsBroadcast(unsigned int code)
{
    return code == 0x10005 || code == 0x10006;
}

// Empty when the node tree does not know the id.
QString NodeFullName(unsigned int nodeID)
{
    COneNodeIterator it(nodeID);
    if (!it.HasNext())
        return QString();
    const CLocalNode* node = it.GetNext();
    if (node == nullptr)
        return QString();
    char name[128] = {0};
    node->GetNodeFullName(name, sizeof(name));
    return QString::fromUtf8(name);
}

bool UserName(unsigned int userID, QString& name)
{
    CUserIterator it(userID);
    if (!it.HasUser())
        return false;
    CUserNode* user = it.GetNext();
    if (user == nullptr)
        return false;
    char buffer[128] = {0};
    user->GetAccountName(buffer, sizeof(buffer));
    name = QString::fromUtf8(buffer);
    return true;
}

// Local time; only minutes and seconds are padded, as in 2001/3/5 9:04:07.
QString TimeText(unsigned int seconds)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds);
    return QString("%1/%2/%3 %4:%5:%6")
        .arg(t.date().year())
        .arg(t.date().month())
        .arg(t.date().day())
        .arg(t.time().hour())
        .arg(t.time().minute(), 2, 10, QChar('0'))
        .arg(t.time().second(), 2, 10, QChar('0'));
}

// What the content adds of a record's success byte.
enum ResultShown {
    NO_RESULT,
    WITH_RESULT, // ": " and success or failure
    SAVE_RESULT, // ": " and failure, or the outcome not known, when it was not stored; a stored
                 // save reads as the text alone
};

struct Content {
    unsigned int code;
    const char* id;
    ResultShown result;
};

// Searched by the full code, event number included. A code that is not here gives a row with an
// empty content column.
const Content kContents[] = {
    {17, "IDCS_LOGIN_SUCCESS", NO_RESULT},
    {18, "IDCS_LOGOUT", NO_RESULT},
    {64, "IDCS_ALARM_MOTION_LOG", NO_RESULT},
    {128, "IDCS_SENSOR_ALARM_LOG", NO_RESULT},
    {256, "IDCS_VIDEO_LOSS_ALARM_LOG", NO_RESULT},
    {0x401, "IDCS_SEARCH_LOG_LOG", NO_RESULT},
    {0x402, "IDCS_DEVICE_LOG", NO_RESULT},
    {0x801, "IDCS_REQUEST_LIVE", NO_RESULT},
    {0x802, "IDCS_CLOSE_LIVE", NO_RESULT},
    {0x805, "IDCS_DWELL_GROUP_LOG", NO_RESULT},
    {0x806, "IDCS_STOP_DWELL_GROUP", NO_RESULT},
    {0x807, "IDCS_CHANNEL_DWELL", NO_RESULT},
    {0x808, "IDCS_STOP_CHANNEL_DWELL", NO_RESULT},
    {0x1001, "IDCS_REQUEST_PLAYBACK", WITH_RESULT},
    {0x1002, "IDCS_PLAYBACK_END", NO_RESULT},
    {0x1004, "IDCS_REQUEST_DEVICE_PLAYBACK", WITH_RESULT},
    {0x1005, "IDCS_DEVICE_PLAYBACK_OVER", NO_RESULT},
    {0x1006, "IDCS_REQUEST_DEVICE_RECORD_EVENT", WITH_RESULT},
    {0x1007, "IDCS_REQUEST_PLAYBACK_RECORD", WITH_RESULT},
    {0x1008, "IDCS_STOP_PLAYBACK_RECORD", NO_RESULT},
    {0x1009, "IDCS_END_PLAYBACK_RECORD", WITH_RESULT},
    {0x2001, "IDCS_OPEN_CRUISE", NO_RESULT},
    {0x2002, "IDCS_CLOSE_CRUISE", NO_RESULT},
    {0x2003, "IDCS_OPEN_PRESET", NO_RESULT},
    {0x2004, "IDCS_PTZ_CTRL_DIRECTION", NO_RESULT},
    {0x4001, "IDCS_REBOOT_DEVICE", NO_RESULT},
    {0x4002, "IDCS_DEFAULT_SETTING", NO_RESULT},
    // A device configuration save that was not stored changed nothing; one the device did not
    // answer may have changed it.
    {0x4003, "IDCS_CHANGE_DEV_CONFIG", SAVE_RESULT},
    {0x8001, "IDCS_SAVE_SYSTEM_CONFIG", WITH_RESULT},
    {0x10001, "IDCS_PTZ_TALKBACK", NO_RESULT},
    {0x10002, "IDCS_TALKBACK_END", NO_RESULT},
    {0x10005, "IDCS_START_BROADCAST", NO_RESULT},
    {0x10006, "IDCS_STOP_BROADCAST", NO_RESULT},
    {0x40001, "IDCS_DEVICE_ONLINE", NO_RESULT},
    {0x40002, "IDCS_DEVICE_OFFLINE", NO_RESULT},
};

struct SubType {
    unsigned int bit;
    const char* id;
};

// Matched against a code with its low four bits cleared, and used for both the sub type column and
// the captions of the child board. A new type bit needs an entry here as well as in the masks
// above.
const SubType kSubTypes[] = {
    {0x10, "IDCS_LOGIN_LOGOUT"},
    {0x40, "IDCS_MOTION_DETECT"},
    {0x80, "IDCS_SENSOR_ALARM"},
    {0x100, "IDCS_VIDEO_LOSS_ALARM"},
    {0x400, "IDCS_LOG_SEARCH"},
    {0x800, "IDCS_LIVE_PREVIEW"},
    {0x1000, "IDCS_RECORD_REPLAY"},
    {0x2000, "IDCS_PTZ_OPERATION"},
    {0x4000, "IDCS_DEVICE_PARAMETER_CONFIG"},
    {0x8000, "IDCS_SYSTEM_CONFIGURATION"},
    {0x10000, "IDCS_TALKBACK"},
    {0x40000, "IDCS_DEVICE_ONLINE_LOG"},
};

QTreeWidgetItem* MakeItem(const QStringList& fields)
{
    auto* item = new QTreeWidgetItem(fields);
    for (int c = 0; c < fields.size(); ++c)
        item->setTextAlignment(c, Qt::AlignCenter);
    return item;
}

} // namespace

// Both show flags start true because the two filter widgets appear with their parent unless
// hidden; slot_getChildMask() acts only on a difference, so flag and widget must agree from the
// start.
LocalLogViewTopWnd::LocalLogViewTopWnd(QWidget* parent)
    : CFuncPageViewLayerWidget(parent)
    , m_bOperator(false)
    , m_nCurPage(0)
    , m_bShowUser(true)
    , m_bShowChannel(true)
    , m_pWriteThread(nullptr)
    , m_pTop(new StretchImage(SkinPicture::viewTop, this))
    , m_pBackground(new QWidget(this))
    , m_pMainBoard(new LogBoard(m_pBackground))
    , m_pChildBoard(new LogBoard(m_pBackground))
    , m_pStartLabel(new QluLabel(Text("IDCS_START_TIME"), m_pBackground))
    , m_pEndLabel(new QluLabel(Text("IDCS_END_TIME"), m_pBackground))
    , m_pStartTime(new QluDateTimeEdit(QDateTime(QDate::currentDate(), QTime(0, 0, 0)),
                                       m_pBackground))
    , m_pEndTime(new QluDateTimeEdit(QDateTime(QDate::currentDate(), QTime(23, 59, 59)),
                                     m_pBackground))
    , m_pInquire(new QluPushButton(Text("IDCS_INQUIRE"), m_pBackground))
    , m_pExport(new QluPushButton(Text("IDCS_EXPORT"), m_pBackground))
    , m_pMaintain(new QluPushButton(Text("IDCS_LOG_MAINTENANCE"), m_pBackground))
    , m_pLogList(new VistaTreeWidget(m_pBackground))
    , m_pChannelDlg(new LogChannelDlg(m_pBackground))
    , m_pUserDlg(new LocalLogUserDlg(m_pBackground))
    , m_pPageLabel(new QluLabel(m_pBackground))
    , m_pFirst(new QluPushButton(Text("IDCS_FIRST_PAGE"), m_pBackground))
    , m_pNext(new QluPushButton(Text("IDCS_NEXT_PAGE"), m_pBackground))
    , m_pPrevious(new QluPushButton(Text("IDCS_PREVIOUS_PAGE"), m_pBackground))
    , m_pLast(new QluPushButton(Text("IDCS_LAST_PAGE"), m_pBackground))
    , m_pWaiting(new WaitingDlg(this))
{
    m_pBackground->setProperty("pageBody", QStringLiteral("log"));
    m_pMainBoard->setTitle(Text("IDCS_MAIN_TYPE") + ":");
    m_pChildBoard->setTitle(Text("IDCS_SUB_TYPE") + ":");
    for (QLabel* label : {m_pStartLabel, m_pEndLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QluDateTimeEdit* edit : {m_pStartTime, m_pEndTime})
        edit->setDisplayFormat("yyyy-MM-dd hh:mm:ss");
    m_pLogList->setFrameStyle(QFrame::StyledPanel);
    m_pLogList->setProperty("framedList", true);
    QStringList headers;
    for (const char* id : kHeaders)
        headers << Text(id);
    m_pLogList->setColumnCount(headers.size());
    m_pLogList->setHeaderLabels(headers);
    m_pLogList->header()->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < headers.size(); ++c)
        m_pLogList->setColumnWidth(c, kHeaderWidths[c]);
    m_pPageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pWaiting->hide();

    connect(m_pMainBoard, &LogBoard::sig_sendMask, this, &LocalLogViewTopWnd::slot_getMainMask);
    connect(m_pChildBoard, &LogBoard::sig_sendMask, this, &LocalLogViewTopWnd::slot_getChildMask);
    connect(m_pExport, &QPushButton::clicked, this, &LocalLogViewTopWnd::slot_exportLog);
    connect(m_pInquire, &QPushButton::clicked, this, &LocalLogViewTopWnd::slot_searchLog);
    connect(m_pLogList, &QTreeWidget::itemDoubleClicked, this,
            &LocalLogViewTopWnd::slot_logListDoubleClieked);
    connect(m_pFirst, &QPushButton::clicked, this, &LocalLogViewTopWnd::slot_firstPage);
    connect(m_pNext, &QPushButton::clicked, this, &LocalLogViewTopWnd::slot_nextPage);
    connect(m_pPrevious, &QPushButton::clicked, this, &LocalLogViewTopWnd::slot_previewPage);
    connect(m_pLast, &QPushButton::clicked, this, &LocalLogViewTopWnd::slot_lastPage);
    connect(m_pMaintain, &QPushButton::clicked, this,
            &LocalLogViewTopWnd::OnBnClickedButtonSaveTime);

    buildBoards();
    checkButtonState();
}

LocalLogViewTopWnd::~LocalLogViewTopWnd()
{
    // Qt aborts the program when a QThread object is destroyed while it runs, so the destructor
    // asks the thread to stop and waits without a time limit.
    if (m_pWriteThread != nullptr) {
        m_pWriteThread->requestInterruption();
        m_pWriteThread->wait();
        delete m_pWriteThread;
    }
}

// An operator gets login and logout as the only system type and no alarm log; any other known user
// gets all three main types; when the login user is not found, only the operation log is offered.
// m_bOperator is set before the final call, whose chain reads it to hide the user list.
void LocalLogViewTopWnd::buildBoards()
{
    m_pMainBoard->addSubButton(Text("IDCS_OPERATION_LOG"), kOperationMask);
    CUserIterator it(CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID());
    CUserNode* user = it.HasUser() ? it.GetNext() : nullptr;
    if (user != nullptr && user->IsOperator()) {
        m_pMainBoard->addSubButton(Text("IDCS_SYSTEM_LOG"), kOperatorSystemMask);
        m_bOperator = true;
    } else if (user != nullptr) {
        m_pMainBoard->addSubButton(Text("IDCS_SYSTEM_LOG"), kSystemMask);
        m_pMainBoard->addSubButton(Text("IDCS_ALARM_LOG"), kAlarmMask);
    }
    slot_getMainMask(m_pMainBoard->getSelectMask());
}

QString LocalLogViewTopWnd::getMainTypeString(unsigned int code)
{
    if (code & kSystemMask)
        return Text("IDCS_SYSTEM_LOG");
    if (code & kOperationMask)
        return Text("IDCS_OPERATION_LOG");
    if (code & kAlarmMask)
        return Text("IDCS_ALARM_LOG");
    return QString();
}

// 0x1004 becomes 0x1000 and finds IDCS_RECORD_REPLAY. A lone type bit passes unchanged, which is
// how the child board gets its captions; a bit without an entry gives an empty text.
QString LocalLogViewTopWnd::getChildTypeString(unsigned int code)
{
    const unsigned int bit = code & ~0xFu;
    for (const SubType& s : kSubTypes) {
        if (s.bit == bit)
            return Text(s.id);
    }
    return QString();
}

// An unlisted code leaves the content empty. A 0x1002 record does not show its success byte, a
// 0x1001 record shows it either way, and a 0x4003 record only when it is not LOG_SUCCEEDED.
void LocalLogViewTopWnd::getLogContent(const LogRecord& record, QString& content)
{
    content.clear();
    for (const Content& c : kContents) {
        if (c.code != record.dwType)
            continue;
        content = Text(c.id);
        // A byte other than success reads as failed, as it always has; a save tells its
        // outcome not known apart.
        const bool succeeded = record.bySuccess == CHelperBase::LOG_SUCCEEDED;
        if (c.result == WITH_RESULT) {
            content += ": " + Text(succeeded ? "IDCS_SUCCESS" : "IDCS_FAIL_LOG");
        } else if (c.result == SAVE_RESULT && !succeeded) {
            const bool notKnown = record.bySuccess == CHelperBase::LOG_OUTCOME_NOT_KNOWN;
            content += ": " + Text(notKnown ? "IDCS_NOT_KNOWN_LOG" : "IDCS_FAIL_LOG");
        }
        return;
    }
}

// Records of one user with the same code and the same second count as one action on several nodes:
// two 0x805 records of one time on nodes 11 and 12 share a key.
LocalLogViewTopWnd::GroupKey LocalLogViewTopWnd::groupKey(const LogRecord& record)
{
    return GroupKey(record.dwUserID, record.dwType, record.dwTime);
}

QStringList LocalLogViewTopWnd::rowFields(const LogRecord& record, const GroupMap& groups,
                                          int index)
{
    QString content;
    getLogContent(record, content);
    QString user;
    // The user column takes the first of three sources that gives a name: the account with that
    // id, the node with that id, then the name stored in the record itself.
    if (!UserName(record.dwUserID, user)) {
        user = NodeFullName(record.dwUserID);
        if (user.isEmpty()) {
            // strnlen bounds the read, so a name that fills the array without a terminating zero
            // is not read past its end.
            user = QString::fromUtf8(record.szUserName,
                                     static_cast<int>(strnlen(record.szUserName,
                                                              sizeof(record.szUserName))));
        }
    }
    QString node;
    // One row stands for the whole group here, so the column joins the group's node names, each
    // followed by "; ", and skips nodes the tree does not know. A dwell group also holds nodes
    // that were not checked in the channel list.
    if (IsDwell(record.dwType) || IsBroadcast(record.dwType)) {
        auto it = groups.find(groupKey(record));
        if (it != groups.end()) {
            for (const LogRecord& member : it->second) {
                const QString name = NodeFullName(member.dwNodeID);
                if (!name.isEmpty())
                    node += name + "; ";
            }
        }
    } else {
        node = NodeFullName(record.dwNodeID);
    }
    return {QString::number(index), getMainTypeString(record.dwType),
            getChildTypeString(record.dwType), TimeText(record.dwTime), content, user, node};
}

// Gives the child board one button for each bit of the main mask, lowest first: 0x40010 gives 0x10
// and 0x40000. Bits 0 to 3 are left out because they number events. The final call brings the
// filter lists in line with the new board's selection.
void LocalLogViewTopWnd::slot_getMainMask(tuint32 mask)
{
    m_pChildBoard->removeAllButton();
    for (int bit = 4; bit < 32; ++bit) {
        const unsigned int value = 1u << bit;
        if (mask & value)
            m_pChildBoard->addSubButton(getChildTypeString(value), value);
    }
    slot_getChildMask(m_pChildBoard->getSelectMask());
}

// An operator gets no user list, since the search is bound to the operator's own id. For others,
// mask 0x40 shows only the channels, 0x8000 only the users, 0x800 both and 0x80 neither; the log
// list takes the freed width.
void LocalLogViewTopWnd::slot_getChildMask(tuint32 mask)
{
    const bool channel = (mask & kChannelFiltered) != 0;
    const bool user = !m_bOperator && (mask & kUserFiltered) != 0;
    if (channel != m_bShowChannel) {
        m_bShowChannel = channel;
        m_pChannelDlg->setVisible(channel);
    }
    if (user != m_bShowUser) {
        m_bShowUser = user;
        m_pUserDlg->setVisible(user);
    }
    layoutWidgets();
    update();
}

// 0xFFFFFFFF marks a time that does not fit, before 1970 or from that second on, so valid values
// end at 0xFFFFFFFE. Both outputs are written even when the result is false.
bool LocalLogViewTopWnd::readTimes(unsigned int& start, unsigned int& end) const
{
    const qint64 s = m_pStartTime->dateTime().toSecsSinceEpoch();
    const qint64 e = m_pEndTime->dateTime().toSecsSinceEpoch();
    const qint64 limit = 0xFFFFFFFFll;
    start = (s < 0 || s >= limit) ? 0xFFFFFFFFu : static_cast<unsigned int>(s);
    end = (e < 0 || e >= limit) ? 0xFFFFFFFFu : static_cast<unsigned int>(e);
    return start != 0xFFFFFFFFu && end != 0xFFFFFFFFu;
}

void LocalLogViewTopWnd::slot_searchLog()
{
    const tuint32 mask = m_pChildBoard->getSelectMask();
    // A selection that is empty or made up only of channel-filtered types needs a checked channel:
    // 0x1800 without one is refused, while 0x1C00 goes on because 0x400 does not depend on
    // channels.
    if ((mask & ~kChannelFiltered) == 0 && !m_pChannelDlg->HasMonitorSpotSelected()) {
        showError(Text("IDCS_SELECT_MP"));
        return;
    }
    // The times are checked before the stored rows go, so a mistyped range loses nothing.
    unsigned int start = 0;
    unsigned int end = 0;
    if (!readTimes(start, end)) {
        showError(Text("IDCS_DATE_TIME_LIMIT"));
        return;
    }
    // Tested before the subtraction below, which is unsigned and would wrap to a huge span for a
    // reversed range. Equal times pass, and so does a span of exactly 604800 seconds.
    if (end < start) {
        showError(Text("IDCS_PROMPT_INQUIRE_START_END_TIME"));
        return;
    }
    if (end - start > kOneWeek) {
        showError(Text("IDCS_PROMPT_SEARCH_ONE_WEEK_LOG"));
        return;
    }
    clearAllInfo();

    std::set<unsigned int> users;
    unsigned int userArg = 0;
    // An operator's set holds just the operator's id. Otherwise it holds the checked users, and
    // with none checked all user-filtered records drop out; it stays empty when no user-filtered
    // type is selected.
    if (m_bOperator) {
        userArg = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
        users.insert(userArg);
    } else if (m_bShowUser) {
        m_pUserDlg->GetSelectedUser(users);
    }

    m_pWaiting->setWaitText(Text("IDCS_INGUIRE_LOG"));
    m_pWaiting->show();
    // Held until the page is drawn; showOnePage() and checkButtonState() take no lock of their
    // own. clearAllInfo() does, so it ran before this.
    m_lock.Lock();
    std::list<LogRecord> found;
    LOG_QueryRecord(m_pChildBoard->getSelectMask(), start, end, userArg, found);
    std::set<GroupKey> listed;
    for (const LogRecord& r : found) {
        const unsigned int code = r.dwType;
        if ((code & kUserFiltered) && users.count(r.dwUserID) == 0)
            continue;
        const GroupKey key = groupKey(r);
        // Dwell records join their group before the channel check, but the group gets one row,
        // from its first member on a checked channel. With nodes 11, 12 and 13 and only 12
        // checked, 11 just joins, 12 makes the row and 13 joins; the row names all three.
        if (IsDwell(code)) {
            m_groups[key].push_back(r);
            if (listed.count(key) || !m_pChannelDlg->IsNodeSelected(r.dwNodeID))
                continue;
            m_rows.push_back(r);
            listed.insert(key);
        } else if (IsBroadcast(code)) {
            // A broadcast is not filtered by channel: the first record of a key makes the row, and
            // later ones only add their node to its group.
            auto it = m_groups.find(key);
            if (it == m_groups.end()) {
                m_groups[key].push_back(r);
                m_rows.push_back(r);
            } else {
                it->second.push_back(r);
            }
        } else if (code & kChannelFiltered) {
            if (m_pChannelDlg->IsNodeSelected(r.dwNodeID))
                m_rows.push_back(r);
        } else {
            m_rows.push_back(r);
        }
    }
    m_pWaiting->setWaitText(Text("IDCS_END_LOG_INQUIRE"));
    m_pWaiting->hide();
    m_pLogList->clear();
    if (!m_rows.empty())
        showOnePage();
    checkButtonState();
    CAppLogCtrl::GetInstance()->AddLogSearchLog(1);
    m_lock.Unlock();
}

// Both row lists go together, because an empty m_rows is what makes rowCount() and showOnePage()
// turn to m_abnormalRows. The list widget and the buttons are not touched; the caller has to
// refresh them.
void LocalLogViewTopWnd::clearAllInfo()
{
    m_lock.Lock();
    m_rows.clear();
    m_groups.clear();
    m_abnormalRows.clear();
    m_nCurPage = 0;
    m_lock.Unlock();
}

int LocalLogViewTopWnd::rowCount() const
{
    return static_cast<int>(m_rows.empty() ? m_abnormalRows.size() : m_rows.size());
}

void LocalLogViewTopWnd::showOnePage()
{
    m_pLogList->clear();
    const int first = ROWS_PER_PAGE * m_nCurPage;
    QList<QTreeWidgetItem*> items;
    if (!m_rows.empty()) {
        auto it = m_rows.begin();
        // The step is capped at the size, so a page past the end draws nothing instead of walking
        // beyond the list. Row numbers run on across pages, starting at first + 1.
        std::advance(it, std::min<size_t>(first, m_rows.size()));
        for (int i = 0; i < ROWS_PER_PAGE && it != m_rows.end(); ++i, ++it)
            items << MakeItem(rowFields(*it, m_groups, first + i + 1));
    } else {
        auto it = m_abnormalRows.begin();
        std::advance(it, std::min<size_t>(first, m_abnormalRows.size()));
        for (int i = 0; i < ROWS_PER_PAGE && it != m_abnormalRows.end(); ++i, ++it) {
            items << MakeItem({QString::number(first + i + 1), Text("IDCS_EXECPTION_LOG"),
                               QString(), TimeText(it->dwTime), QString::fromUtf8(it->szMessage),
                               QString::fromUtf8(it->szSource),
                               QString("%1 : %2").arg(QString::fromUtf8(it->szModule))
                                   .arg(it->dwNumber)});
        }
    }
    m_pLogList->addTopLevelItems(items);
}

void LocalLogViewTopWnd::checkButtonState()
{
    const int rows = rowCount();
    // Pages count from 0. If a page held 100 rows, 200 rows would give lastPage 1 and 201 would
    // give 2; the "rows - 1" keeps a full last page from adding an empty one.
    const int lastPage = rows > 0 ? (rows - 1) / ROWS_PER_PAGE : 0;
    m_pFirst->setEnabled(m_nCurPage > 0);
    m_pPrevious->setEnabled(m_nCurPage > 0);
    m_pNext->setEnabled(rows > 0 && lastPage > m_nCurPage);
    m_pLast->setEnabled(rows > 0 && lastPage > m_nCurPage);
    // The thread pointer is the sign of a running export; it blocks a second export and a new
    // search. Abnormal rows do not enable the export button, as m_rows is empty then.
    const bool exporting = m_pWriteThread != nullptr;
    m_pExport->setEnabled(!exporting && !m_rows.empty());
    m_pInquire->setEnabled(!exporting);
    const int pages = (rows + ROWS_PER_PAGE - 1) / ROWS_PER_PAGE;
    m_pPageLabel->setText(Text("IDCS_CURRENT_PAGE_ALL_D_D_D")
                              .arg(rows > 0 ? m_nCurPage + 1 : 0)
                              .arg(pages)
                              .arg(rows));
    layoutWidgets();
}

void LocalLogViewTopWnd::gotoPage(int page)
{
    m_lock.Lock();
    const int rows = rowCount();
    const int lastPage = rows > 0 ? (rows - 1) / ROWS_PER_PAGE : 0;
    // Clamped here so the paging slots need no check of their own: page -1 becomes 0, one past the
    // end becomes the last, and an empty result stays at 0.
    m_nCurPage = std::max(0, std::min(page, lastPage));
    m_pLogList->clear();
    showOnePage();
    checkButtonState();
    m_lock.Unlock();
}

void LocalLogViewTopWnd::slot_firstPage()
{
    gotoPage(0);
}

void LocalLogViewTopWnd::slot_nextPage()
{
    gotoPage(m_nCurPage + 1);
}

void LocalLogViewTopWnd::slot_previewPage()
{
    gotoPage(m_nCurPage - 1);
}

void LocalLogViewTopWnd::slot_lastPage()
{
    gotoPage((rowCount() - 1) / ROWS_PER_PAGE);
}

void LocalLogViewTopWnd::showAbnormalLog()
{
    clearAllInfo();
    unsigned int start = 0;
    unsigned int end = 0;
    readTimes(start, end);
    m_lock.Lock();
    LOG_QueryRecord(start, end, m_abnormalRows);
    // Oldest first. The rows show at all only because clearAllInfo() emptied m_rows above.
    m_abnormalRows.sort([](const ULMO_LOG_DEF::_abnormal_log_info& a,
                           const ULMO_LOG_DEF::_abnormal_log_info& b) {
        return a.dwTime < b.dwTime;
    });
    m_pLogList->clear();
    showOnePage();
    checkButtonState();
    m_lock.Unlock();
}

void LocalLogViewTopWnd::keyPressEvent(QKeyEvent* event)
{
    // Exactly Ctrl: with Shift or Alt held as well, the comparison fails. The event goes on to the
    // base class in either case.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_F2)
        showAbnormalLog();
    CFuncPageViewLayerWidget::keyPressEvent(event);
}

void LocalLogViewTopWnd::slot_logListDoubleClieked(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    QString text;
    for (int c = 0; c < m_pLogList->columnCount(); ++c)
        text += m_pLogList->headerItem()->text(c) + " : " + item->text(c) + "\n";
    LogItemTextDlg dlg(text, this);
    dlg.exec();
}

void LocalLogViewTopWnd::OnBnClickedButtonSaveTime()
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(kCmdLogMaintain, 0,
                                                            _tagFunc_Page_Jump_Param());
}

std::list<LocalLogViewTopWnd::LogRecord> LocalLogViewTopWnd::resultRows()
{
    // The copy is made under the lock, so the export works on rows that a later search cannot
    // change.
    m_lock.Lock();
    std::list<LogRecord> rows = m_rows;
    m_lock.Unlock();
    return rows;
}

LocalLogViewTopWnd::GroupMap LocalLogViewTopWnd::groups()
{
    m_lock.Lock();
    GroupMap groups = m_groups;
    m_lock.Unlock();
    return groups;
}

QluPushButton* LocalLogViewTopWnd::button(const char* textId) const
{
    const QString text = Text(textId);
    for (QluPushButton* b : {m_pInquire, m_pExport, m_pMaintain, m_pFirst, m_pNext, m_pPrevious,
                             m_pLast}) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QString LocalLogViewTopWnd::askExportPath(const QString& proposedPath)
{
    return QFileDialog::getSaveFileName(this, Text("IDCS_SAVE_AS"), proposedPath,
                                        Text("IDCS_TXT_FILE_ALL_FILE"));
}

bool LocalLogViewTopWnd::confirmReplace(const QString& path)
{
    return Vyre_MessageBox::Question(Text("IDCS_FILE_EXIST_REPLACE").arg(path), this)
           == Vyre_MessageBox::Ok;
}

void LocalLogViewTopWnd::showError(const QString& text)
{
    Vyre_MessageBox::Error(text, this);
}

void LocalLogViewTopWnd::slot_exportLog()
{
    if (m_pLogList->topLevelItemCount() == 0 || m_pWriteThread != nullptr)
        return;
    const QString proposed =
        QString("Log_%1.txt").arg(QDateTime::currentDateTime().toString("yyyyMMdd hhmmss"));
    QString path = askExportPath(QDir(m_ExportFolder.StartFolder()).filePath(proposed)).trimmed();
    if (path.isEmpty())
        return;
    if (path.endsWith('/')) {
        showError(Text("IDCS_PROMPT_EMPTY_PATH"));
        return;
    }
    // A name without ".txt" gets it, and then the dialog's overwrite question was not about it.
    const bool renamed = QFileInfo(path).suffix().isEmpty()
                         || !path.right(4).startsWith(".txt", Qt::CaseInsensitive);
    // A name without a .txt ending, in upper or lower case, gets one: "log" becomes "log.txt" and
    // "log.csv" becomes "log.csv.txt".
    if (renamed)
        path += ".txt";
    // Tested on the final name and before the replace question, so nobody is asked about a file
    // that is refused anyway.
    if (ExportFolder::IsProgramFile(path)) {
        showError(Text("IDCS_EXPORT_OVER_PROGRAM_FILE").arg(path));
        return;
    }
    if (renamed && QFileInfo::exists(path) && !confirmReplace(path))
        return;
    m_ExportFolder.Remember(path);
    QString header;
    for (int c = 0; c < m_pLogList->columnCount(); ++c)
        header += m_pLogList->headerItem()->text(c) + "\t";
    header += "\n";

    // The pointer is set before checkButtonState(), which reads it to disable export and search,
    // and the thread starts last, after its finish signal is connected.
    m_pWriteThread = new WriteLogThread(path, header, resultRows(), groups());
    // Queued, so the slot runs on this window's thread; it waits for the writer, which a thread
    // cannot do for itself.
    connect(m_pWriteThread, &WriteLogThread::sig_finish, this,
            &LocalLogViewTopWnd::slot_writeLogFinish, Qt::QueuedConnection);
    checkButtonState();
    m_pWriteThread->start();
}

void LocalLogViewTopWnd::slot_writeLogFinish(bool written)
{
    if (m_pWriteThread == nullptr)
        return;
    // The signal can arrive while the thread is still ending, and a running QThread must not be
    // deleted. The pointer is nulled before checkButtonState(), or export and search would stay
    // disabled.
    m_pWriteThread->wait();
    delete m_pWriteThread;
    m_pWriteThread = nullptr;
    checkButtonState();
    if (!written)
        showError(Text("IDCS_OPEN_FILE_FAILED"));
}

void LocalLogViewTopWnd::resizeEvent(QResizeEvent* event)
{
    CFuncPageViewLayerWidget::resizeEvent(event);
    layoutWidgets();
}

void LocalLogViewTopWnd::layoutWidgets()
{
    const int w = width();
    const int h = height();
    m_pTop->setGeometry(0, 0, w, 8);
    m_pBackground->setGeometry(0, 8, w, std::max(0, h - 8));
    // Each board gets its width before its height is read, and y carries the heights down to the
    // next row.
    m_pMainBoard->resizeItem(0, 0, w - 20, 0);
    m_pMainBoard->setGeometry(10, 10, w - 20, m_pMainBoard->boardHeight());
    int y = 10 + m_pMainBoard->boardHeight();
    m_pChildBoard->resizeItem(0, 0, w - 20, 0);
    m_pChildBoard->setGeometry(10, y, w - 20, m_pChildBoard->boardHeight());
    y += m_pChildBoard->boardHeight();
    m_pStartLabel->setGeometry(10, y, 120, 26);
    m_pStartTime->setGeometry(145, y, 170, 26);
    m_pEndLabel->setGeometry(320, y, 100, 26);
    m_pEndTime->setGeometry(430, y, 170, 26);
    m_pInquire->setGeometry(620, y, 90, 26);
    m_pExport->setGeometry(720, y, 90, 26);
    m_pMaintain->setGeometry(820, y, 120, 26);
    y += 36;
    // The 40 below the lists is a gap of 7, the page row of 26 and 7 to the edge; max() keeps the
    // height from going negative in a small window.
    const int listHeight = std::max(0, m_pBackground->height() - y - 40);
    // The shown filter lists push the log list to the right: with both, x goes from 10 to 255 to
    // 490, and the log list gets w - 500.
    int x = 10;
    if (m_bShowChannel) {
        m_pChannelDlg->setGeometry(x, y, 240, listHeight);
        x += 245;
    }
    if (m_bShowUser) {
        m_pUserDlg->setGeometry(x, y, 230, listHeight);
        x += 235;
    }
    m_pLogList->setGeometry(x, y, std::max(0, w - 10 - x), listHeight);
    const int rowY = y + listHeight + 7;
    int right = w - 10;
    // Placed from the right edge, so the order on screen is first, previous, next, last. Each
    // takes 75 and a gap of 4, which leaves right at w - 326, where the page label ends.
    for (QluPushButton* b : {m_pLast, m_pNext, m_pPrevious, m_pFirst}) {
        right -= 75;
        b->setGeometry(right, rowY, 75, 26);
        right -= 4;
    }
    const int labelWidth = m_pPageLabel->fontMetrics().horizontalAdvance(m_pPageLabel->text()) + 20;
    m_pPageLabel->setGeometry(right - labelWidth, rowY, labelWidth, 26);
}
