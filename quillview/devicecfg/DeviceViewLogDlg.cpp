/*
 * Lets the user pick log groups and a period, sends the search and pages through the records that
 * come back. slot_Enter checks the period, remembers the group mask and takes one of two ways: a
 * Corvale device gets an XML request whose answer arrives in Update, any other goes through
 * SearchLogInfo and the base class. For Corvale, Update stores the reply and emits a signal that
 * brings slot_getLogInfo round later to parse it into m_Records. The paging slots then work on
 * m_Records and m_nCurPage alone, without asking the device again. SetExeParam must run before a
 * search, since it sets the node and the device type.
 */
#include "DeviceViewLogDlg.h"

#include "CAppConfigCtrl.h"
#include "CChannelRequest.h"
#include "CDeviceRequest.h"
#include "system/LogBoard.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CQluXMLParse.h"

#include <QDateTime>
#include <QLocale>
#include <QResizeEvent>
#include <QTreeWidgetItem>

#include <algorithm>
#include <iterator>

using UiText::Text;

namespace {

// 7 * 24 * 3600 seconds. slot_Enter refuses only a longer span, so exactly one week still passes.
const quint32 kWeekSeconds = 604800;

// The masks share no bits, so the selected mask tells exactly which groups are ticked. LogRequest
// and CDeviceLogRecords::Parse both receive that mask; a changed bit here has to be matched
// against the tests in LogRequest.
const struct {
    const char* id;
    quint32 mask;
} kGroups[] = {
    {"IDCS_DEVC_SYSTEM_LOG", 0x40030},  {"IDCS_DEVC_OPERATION_LOG", 0x6000}, {"IDCS_DEVC_PLAYBACK", 0x1000},
    {"IDCS_DEVC_CHECK_LOG", 0x400},     {"IDCS_DEVC_ABNORMAL", 0x20000},
};

// Returns the widget with its own type, so creating, naming and storing it in a member fit in one
// expression.
template <class W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

DeviceViewLogDlg::DeviceViewLogDlg(QWidget* parent) : DeviceBaseDlg(parent), m_dwTypeMask(0), m_nCurPage(0)
{
    // Has to come first: the connections and checkButtonState below use the widgets created here.
    initWidget();
    connect(m_pFirst, &QPushButton::clicked, this, &DeviceViewLogDlg::slot_firstPage);
    connect(m_pPrevious, &QPushButton::clicked, this, &DeviceViewLogDlg::slot_previewPage);
    connect(m_pNext, &QPushButton::clicked, this, &DeviceViewLogDlg::slot_nextPage);
    connect(m_pLast, &QPushButton::clicked, this, &DeviceViewLogDlg::slot_lastPage);
    // Queued, so the slot runs from the event loop of the page's own thread after the emitting
    // Update has returned, and the table and message box are not touched from inside the
    // notification.
    connect(this, &DeviceBaseDlg::sig_searchLogInfo, this, &DeviceViewLogDlg::slot_getLogInfo, Qt::QueuedConnection);
    checkButtonState();
    setMainTitle(Text("IDCS_DEVC_VIEW_DEVICE_LOG_S"));
    setChildTitle(Text("IDCS_DEVC_VIEW_DEVICE_LOG_ILLUSTRATE"));
    m_pOKBtn->setText(Text("IDCS_DEVC_SEARCH"));
    m_pCancelBtn->setText(Text("IDCS_BACK"));
}

void DeviceViewLogDlg::initWidget()
{
    QWidget* body = m_pBodyWidget;
    m_pTypeBoard = Named(new LogBoard(body), "typeBoard");
    m_pTypeBoard->setTitle(Text("IDCS_DEVC_LOG_TYPE") + QStringLiteral(":"));
    for (const auto& group : kGroups)
        m_pTypeBoard->addSubButton(Text(group.id), group.mask);
    m_pStartLabel = Named(new QluLabel(Text("IDCS_DEVC_START_TIME"), body), "startLabel");
    m_pStartLabel->setAlignment(Qt::Alignment(0x86));
    m_pEndLabel = Named(new QluLabel(Text("IDCS_DEVC_END_TIME"), body), "endLabel");
    m_pEndLabel->setAlignment(Qt::Alignment(0x86));
    m_pStartTime = Named(new QluDateTimeEdit(body), "startTime");
    m_pStartTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    m_pEndTime = Named(new QluDateTimeEdit(body), "endTime");
    m_pEndTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    m_pTable = Named(new VistaTreeWidget(body), "logTable");
    m_pTable->setRootIsDecorated(false);
    m_pTable->setColumnCount(5);
    m_pTable->setHeaderLabels({Text("IDCS_DEVC_SERIAL_NUMBER"), Text("IDCS_DEVC_TYPE"), Text("IDCS_DEVC_USER_NAME"),
                               Text("IDCS_DEVC_TIME"), Text("IDCS_DEVC_IP_ADDRESS")});
    // The widths add up to 750, which fits the 800 pixels resizeEvent gives the table.
    const int widths[] = {50, 200, 150, 200, 150};
    for (int c = 0; c < 5; ++c)
        m_pTable->setColumnWidth(c, widths[c]);
    m_pFirst = Named(new QluPushButton(Text("IDCS_DEVC_FIRST_PAGE"), body), "firstPage");
    m_pPrevious = Named(new QluPushButton(Text("IDCS_DEVC_PREVIOUS_PAGE"), body), "previousPage");
    m_pNext = Named(new QluPushButton(Text("IDCS_DEVC_NEXT_PAGE"), body), "nextPage");
    m_pLast = Named(new QluPushButton(Text("IDCS_DEVC_LAST_PAGE"), body), "lastPage");
    m_pPageLabel = Named(new QluLabel(body), "pageLabel");
}

void DeviceViewLogDlg::resizeEvent(QResizeEvent* event)
{
    DeviceBaseDlg::resizeEvent(event);
    m_pBodyWidget->setMinimumSize(900, 700);
    // The board keeps a margin of 40 in all but never gets narrower than 400: a width of 1000
    // gives 960, a width of 420 gives 400 rather than 380.
    const int boardWidth = std::max(event->size().width() - 40, 400);
    m_pTypeBoard->resizeItem(10, 20, boardWidth, m_pTypeBoard->boardHeight());
    // The height is asked for again after resizeItem, so a height that changed with the new width
    // is the one used.
    m_pTypeBoard->setGeometry(10, 20, boardWidth, m_pTypeBoard->boardHeight());
    m_pStartLabel->setGeometry(0, 66, 180, 30);
    m_pStartTime->setGeometry(190, 70, 230, 26);
    m_pEndLabel->setGeometry(435, 66, 80, 30);
    m_pEndTime->setGeometry(525, 70, 230, 26);
    m_pTable->setGeometry(75, 115, 800, 480);
    m_pPageLabel->setGeometry(75, 605, 395, 30);
    // The four paging buttons are 90 wide and 105 apart; the last ends at 785 + 90 = 875, flush
    // with the table's right edge at 75 + 800.
    m_pFirst->setGeometry(470, 605, 90, 32);
    m_pPrevious->setGeometry(575, 605, 90, 32);
    m_pNext->setGeometry(680, 605, 90, 32);
    m_pLast->setGeometry(785, 605, 90, 32);
    m_pOKBtn->setGeometry(835, 65, 90, 32);
    m_pCancelBtn->setGeometry(785, 665, 90, 32);
}

// ---------------------------------------------------------------------------------------------
// Opening

bool DeviceViewLogDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(node, param);
    ResetCtrlContext();
    m_dwNodeID = node;
    {
        COneNodeIterator nodes(node);
        if (CLocalNode* device = nodes.GetNode()) {
            char name[64] = {0};
            device->GetNodeName(name, sizeof(name));
            // Ends the name inside the buffer even if all 64 bytes were filled; fromUtf8 reads up
            // to the first zero.
            name[sizeof(name) - 1] = '\0';
            setMainTitle(Text("IDCS_DEVC_VIEW_DEVICE_LOG_S").arg(QString::fromUtf8(name)));
        }
    }
    // Only the value 2 is tested in this class: it selects the XML request, the handling in Update
    // and the empty address column.
    m_nDeviceType = CDeviceRequest::IsCorvale(node) ? 2 : -1;
    return true;
}

void DeviceViewLogDlg::ResetCtrlContext()
{
    m_nCurPage = 0;
    m_pTable->clear();
    m_pTypeBoard->resetAllButtonState();
    const QDate today = QDate::currentDate();
    // The default period is the whole of today, well inside the one-week limit, so a search works
    // without touching the time fields.
    m_pStartTime->setDateTime(QDateTime(today, QTime(0, 0, 0)));
    m_pEndTime->setDateTime(QDateTime(today, QTime(23, 59, 59)));
    m_pPageLabel->setText(QStringLiteral("1 / 1"));
    for (QluPushButton* button : {m_pFirst, m_pPrevious, m_pNext, m_pLast})
        button->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Search

QString DeviceViewLogDlg::LogRequest(quint32 mask, quint32 start, quint32 end, const QString& localeName)
{
    CQluXMLParse doc;
    const CQluXMLParse::ItemHandle root = doc.AddValue("request", "");
    doc.SetAttribute(root, "version", "1.0");
    doc.SetAttribute(root, "systemType", "Corvale");
    doc.SetAttribute(root, "clientType", "WEB");
    doc.SetAttribute(root, "url", "queryLog");
    const CQluXMLParse::ItemHandle condition = doc.AddValue(root, "condition", "");
    const CQluXMLParse::ItemHandle types = doc.AddValue(condition, "logType", "");
    // 0x1FC00 covers bits 10 to 16, so the operation (0x6000), playback (0x1000) and check (0x400)
    // groups all ask for the same item. The request is thus coarser than the mask: ticking
    // playback alone sends LOG_OPERATE_ALL, and the exact mask is used again when the reply is
    // parsed.
    if (mask & 0x1FC00)
        doc.AddValue(types, "item", "LOG_OPERATE_ALL");
    if (mask & 0x4000)
        doc.AddValue(types, "item", "LOG_CONFIG_ALL");
    if (mask & 0x20000)
        doc.AddValue(types, "item", "LOG_EXCEPTION_ALL");
    // Added whatever the mask is, so the type list is never empty. The system group (0x40030)
    // meets none of the tests above and adds no item of its own.
    doc.AddValue(types, "item", "LOG_TYPE_INFORMATION");
    doc.AddValue(condition, "startTime", static_cast<tuint32>(start));
    doc.AddValue(condition, "endTime", static_cast<tuint32>(end));
    // Only the exact locale name zh_CN gets 0x0804; every other one, zh_TW included, gets 0x0409.
    doc.AddValue(condition, "langId", localeName == QLatin1String("zh_CN") ? "0x0804" : "0x0409");
    return QString::fromUtf8(doc.GetDoc().c_str());
}

void DeviceViewLogDlg::slot_Enter()
{
    const qint64 start = m_pStartTime->dateTime().toSecsSinceEpoch();
    const qint64 end = m_pEndTime->dateTime().toSecsSinceEpoch();
    if (end < start) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_INQUIRE_START_END_TIME"), this);
        return;
    }
    if (end - start > kWeekSeconds) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_SEARCH_ONE_WEEK_LOG"), this);
        return;
    }
    // Kept in a member because the reply comes later: the parse must use the groups ticked at the
    // time of the search, not those ticked since.
    m_dwTypeMask = m_pTypeBoard->getSelectMask();
    m_pTable->clear();
    m_Records.clear();
    if (m_nDeviceType == 2) {
        QString request = LogRequest(m_dwTypeMask, static_cast<quint32>(start), static_cast<quint32>(end),
                                     QLocale::system().name());
        GetConfig(m_dwNodeID, request);
    } else {
        SearchLogInfo(m_dwNodeID, static_cast<unsigned int>(start), static_cast<unsigned int>(end));
    }
}

void DeviceViewLogDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                              CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source)
{
    if (m_nDeviceType != 2) {
        DeviceBaseDlg::Update(event, source);
        return;
    }
    // Answers to other tasks are ignored; only the task this page started may end the wait window.
    if (event.ullParam1 != m_dwTaskID)
        return;
    switch (event.dwEvent) {
    case CAppConfigCtrl::EVENT_GET_CONFIG_OK:
        m_pConfigCtrl->CSyncObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver(this);
        emit sig_showWaitWnd(false, QString());
        // The reply must be in m_ReplyDoc before the signal goes out, since slot_getLogInfo reads
        // it from there.
        m_pConfigCtrl->GetResultInfo(m_dwTaskID, m_ReplyDoc);
        emit sig_searchLogInfo();
        break;
    case CAppConfigCtrl::EVENT_GET_CONFIG_FAIL:
        m_pConfigCtrl->CSyncObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver(this);
        emit sig_showWaitWnd(false, QString());
        emit sig_showErrorWnd(Text("IDCS_DEVC_REQUEST_LOG_INFO_FAIL"));
        break;
    default:
        break;
    }
}

void DeviceViewLogDlg::slot_getLogInfo()
{
    m_Records = CDeviceLogRecords::Parse(m_ReplyDoc.m_strDocText, m_dwTypeMask);
    m_nCurPage = 0;
    m_pTable->clear();
    if (!m_Records.empty())
        showOnePage();
    checkButtonState();
    // Page 0 of a non-empty list has at least one row, so an empty table here means that nothing
    // was found.
    if (m_pTable->topLevelItemCount() == 0)
        Vyre_MessageBox::Error(Text("IDCS_DEVC_NO_DATA"), this);
}

// ---------------------------------------------------------------------------------------------
// Pages

int DeviceViewLogDlg::PageCount() const
{
    const int rows = CDeviceLogRecords::PAGE_ROWS;
    // Rounds up. With 64 rows a page, 64 records give 127 / 64 = 1 page, 65 give 128 / 64 = 2, and
    // none give 0.
    return static_cast<int>((m_Records.size() + rows - 1) / rows);
}

// Appends the rows of m_nCurPage without clearing the table, so callers clear it first. Past the
// end, or with no records, it adds nothing.
void DeviceViewLogDlg::showOnePage()
{
    const int rows = CDeviceLogRecords::PAGE_ROWS;
    const size_t first = static_cast<size_t>(m_nCurPage) * rows;
    if (first >= m_Records.size())
        return;
    auto it = std::next(m_Records.begin(), static_cast<long>(first));
    for (int row = 0; row < rows && it != m_Records.end(); ++row, ++it) {
        QTreeWidgetItem* item = new QTreeWidgetItem(m_pTable);
        // Numbers run on across pages: with 64 rows a page, the first row of the second page is 64
        // + 0 + 1 = 65.
        item->setText(0, QString::number(first + row + 1));
        item->setText(1, CDeviceLogRecords::TypeText(it->type));
        item->setText(2, it->user);
        item->setText(3, CDeviceLogRecords::TimeText(it->time));
        if (m_nDeviceType != 2)
            item->setText(4, CDeviceLogRecords::AddressText(*it));
        for (int c = 1; c < 5; ++c)
            item->setTextAlignment(c, Qt::AlignHCenter | Qt::AlignVCenter);
    }
}

void DeviceViewLogDlg::checkButtonState()
{
    const int count = PageCount();
    // Is -1 without records, which keeps Next and Last disabled on page 0. With 130 records and
    // m_nCurPage 1 the label reads "2 / 3" and all four buttons are enabled.
    const int last = count - 1;
    m_pFirst->setEnabled(m_nCurPage > 0);
    m_pPrevious->setEnabled(m_nCurPage > 0);
    m_pNext->setEnabled(m_nCurPage < last);
    m_pLast->setEnabled(m_nCurPage < last);
    m_pPageLabel->setText(count == 0 ? QStringLiteral("0 / 0") : QStringLiteral("%1 / %2").arg(m_nCurPage + 1).arg(count));
}

void DeviceViewLogDlg::slot_firstPage()
{
    m_nCurPage = 0;
    m_pTable->clear();
    if (!m_Records.empty())
        showOnePage();
    checkButtonState();
}

void DeviceViewLogDlg::slot_previewPage()
{
    m_nCurPage = std::max(m_nCurPage - 1, 0);
    m_pTable->clear();
    showOnePage();
    checkButtonState();
}

void DeviceViewLogDlg::slot_nextPage()
{
    // The inner max keeps the bound at 0 when there are no pages; otherwise the index could become
    // -1.
    m_nCurPage = std::min(m_nCurPage + 1, std::max(PageCount() - 1, 0));
    m_pTable->clear();
    showOnePage();
    checkButtonState();
}

void DeviceViewLogDlg::slot_lastPage()
{
    m_nCurPage = std::max(PageCount() - 1, 0);
    m_pTable->clear();
    showOnePage();
    checkButtonState();
}
