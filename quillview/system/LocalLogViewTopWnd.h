// The local log page: searches the client's own log by type, time, channel and user, pages
// through the result 64 rows at a time, shows a row's detail and exports the result to a
// tab-separated text file on a worker (WriteLogThread), never over one of the program's own
// files (ExportFolder). Control+F2 shows the abnormal log.
//
// Threads: everything runs on the GUI thread except the export, which works on a copy of the
// rows taken under the page lock. The page stops and joins a running export before it goes.
#pragma once

#include "ExportFolder.h"
#include "funcpage/CFuncPageViewLayerWidget.h"

#include "CLock.h"
#include "LedgerDefine.h"

#include <QStringList>

#include <list>
#include <map>
#include <set>
#include <tuple>

class LocalLogUserDlg;
class LogBoard;
class LogChannelDlg;
class QLabel;
class QTreeWidgetItem;
class QluDateTimeEdit;
class QluPushButton;
class StretchImage;
class VistaTreeWidget;
class WaitingDlg;
class WriteLogThread;

class LocalLogViewTopWnd : public CFuncPageViewLayerWidget
{
    Q_OBJECT
public:
    using LogRecord = ULMO_LOG_DEF::_alarm_log_info;
    // ((user id, code), time): the records of one multi-node operation.
    using GroupKey = std::tuple<unsigned int, unsigned int, unsigned int>;
    using GroupMap = std::map<GroupKey, std::list<LogRecord>>;

    static const int ROWS_PER_PAGE = 64;

    explicit LocalLogViewTopWnd(QWidget* parent);
    ~LocalLogViewTopWnd() override;

    static QString getMainTypeString(unsigned int code);
    static QString getChildTypeString(unsigned int code);
    static void getLogContent(const LogRecord& record, QString& content);
    // The seven fields of a result row as the list and the export show them; index counts
    // from 1 over the whole result. Safe on any thread.
    static QStringList rowFields(const LogRecord& record, const GroupMap& groups, int index);
    static GroupKey groupKey(const LogRecord& record);

    void clearAllInfo();
    void showOnePage();
    void checkButtonState();

    // For the export and the checks of the page.
    CLock& pageLock() { return m_lock; }
    std::list<LogRecord> resultRows();
    GroupMap groups();
    int currentPage() const { return m_nCurPage; }
    VistaTreeWidget* logList() const { return m_pLogList; }
    LogBoard* mainBoard() const { return m_pMainBoard; }
    LogBoard* childBoard() const { return m_pChildBoard; }
    LogChannelDlg* channelFilter() const { return m_pChannelDlg; }
    LocalLogUserDlg* userFilter() const { return m_pUserDlg; }
    QluDateTimeEdit* startEdit() const { return m_pStartTime; }
    QluDateTimeEdit* endEdit() const { return m_pEndTime; }
    QLabel* pageLabel() const { return m_pPageLabel; }
    QluPushButton* button(const char* textId) const;
    bool isOperator() const { return m_bOperator; }
    bool exportRunning() const { return m_pWriteThread != nullptr; }

public slots:
    void slot_getMainMask(tuint32 mask);
    void slot_getChildMask(tuint32 mask);
    void slot_searchLog();
    void slot_exportLog();
    void slot_writeLogFinish(bool written);
    void slot_logListDoubleClieked(QTreeWidgetItem* item);
    void slot_firstPage();
    void slot_nextPage();
    void slot_previewPage();
    void slot_lastPage();
    void OnBnClickedButtonSaveTime();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The export's file name and overwrite question; the checks replace them. The dialog
    // proposes `proposedPath`: a file name in the folder the dialog starts in.
    virtual QString askExportPath(const QString& proposedPath);
    virtual bool confirmReplace(const QString& path);
    virtual void showError(const QString& text);

private:
    void buildBoards();
    void layoutWidgets();
    void showAbnormalLog();
    void gotoPage(int page);
    int rowCount() const;
    bool readTimes(unsigned int& start, unsigned int& end) const;

    CLock m_lock;
    std::list<LogRecord> m_rows;
    std::list<ULMO_LOG_DEF::_abnormal_log_info> m_abnormalRows;
    bool m_bOperator;
    int m_nCurPage;
    GroupMap m_groups;
    bool m_bShowUser;
    bool m_bShowChannel;
    WriteLogThread* m_pWriteThread;
    ExportFolder m_ExportFolder;

    StretchImage* m_pTop;
    QWidget* m_pBackground;
    LogBoard* m_pMainBoard;
    LogBoard* m_pChildBoard;
    QLabel* m_pStartLabel;
    QLabel* m_pEndLabel;
    QluDateTimeEdit* m_pStartTime;
    QluDateTimeEdit* m_pEndTime;
    QluPushButton* m_pInquire;
    QluPushButton* m_pExport;
    QluPushButton* m_pMaintain;
    VistaTreeWidget* m_pLogList;
    LogChannelDlg* m_pChannelDlg;
    LocalLogUserDlg* m_pUserDlg;
    QLabel* m_pPageLabel;
    QluPushButton* m_pFirst;
    QluPushButton* m_pNext;
    QluPushButton* m_pPrevious;
    QluPushButton* m_pLast;
    WaitingDlg* m_pWaiting;
};
