/*
 * Fills a five-column tree with the recordings found by one search, which the playback stream
 * controller keeps under an event id. UpdateEventList asks for the reply once per data source,
 * flattens the entries into m_Entries and lets ShowEventList rebuild the tree from them. Times and
 * codes stay raw in m_Entries and become text only while the lines are built.
 */
#include "PBRecordEventList.h"

#include "CAppPlaybackStreamCtrl.h"
#include "CRecordSearchReply.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"

#include "CMarkupSTL.h"

#include <QDateTime>
#include <QHeaderView>

using UiText::Text;

namespace {

// UpdateEventList asks in this order and nothing sorts afterwards, so swapping the values would
// swap the two blocks of lines.
const tuint32 kSources[] = {0xC02, 0xC03};

QString LocalTime(tuint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds))
        .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

} // namespace

PBRecordEventList::PBRecordEventList(QWidget* parent) : QMenu(parent), m_pTree(new VistaTreeWidget(this))
{
    setObjectName(QStringLiteral("recordEventList"));
    // Looked up by the whole value, not bit by bit: a type of 0x5 matches no key and shows the
    // unknown text.
    m_TypeNames = {{0x1, Text("IDCS_MANUSLLY")},
                   {0x2, Text("IDCS_SCHEDULE")},
                   {0x4, Text("IDCS_MOTION_DETECT")},
                   {0x8, Text("IDCS_SENSOR")}};
    m_SourceNames = {{0xC02, Text("IDCS_DATA_SOURCE_DEVICE")}, {0xC03, Text("IDCS_DATA_SOURCE_LOCAL")}};
    m_pTree->setColumnCount(5);
    m_pTree->setHeaderLabels({Text("IDCS_SERIAL_NUMBER"), Text("IDCS_START_TIME"), Text("IDCS_END_TIME"),
                              Text("IDCS_EVENT_TYPE"), Text("IDCS_DATA_SOURCE")});
    // The columns add up to 720, which fits the fixed tree width of 722 below.
    const int widths[] = {90, 180, 180, 135, 135};
    for (int i = 0; i < 5; ++i)
        m_pTree->setColumnWidth(i, widths[i]);
    m_pTree->setRootIsDecorated(false);
    m_pTree->setFixedWidth(722);
    m_pTree->setObjectName(QStringLiteral("recordEventTree"));
    setFixedWidth(m_pTree->width());
}

void PBRecordEventList::UpdateEventList(unsigned int eventId)
{
    // Cleared before the id is tested, so that 0 empties the list instead of leaving the previous
    // search on show.
    m_Entries.clear();
    m_pTree->clear();
    if (eventId == 0)
        return;
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    for (tuint32 source : kSources) {
        CMarkupSTL document;
        // A source without a reply is skipped; the other one is still listed.
        if (!streams->GetEventInfo(eventId, document, source))
            continue;
        for (const CRecordSearchReply::Entry& e : CRecordSearchReply::ReadEntries(document)) {
            PBEventData data;
            data.start = e.start;
            data.end = e.end;
            data.type = e.type;
            data.source = source;
            data.node = e.node;
            m_Entries.append(data);
        }
    }
    ShowEventList();
}

void PBRecordEventList::ShowEventList()
{
    m_pTree->clear();
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(10);
    int number = 1;
    for (const PBEventData& e : m_Entries) {
        QTreeWidgetItem* line = new QTreeWidgetItem(m_pTree);
        line->setText(0, QString::number(number++));
        line->setText(1, LocalTime(e.start));
        line->setText(2, LocalTime(e.end));
        line->setText(3, m_TypeNames.value(e.type, Text("IDCS_UNKNOWN")));
        line->setText(4, m_SourceNames.value(e.source, Text("IDCS_UNKNOWN")));
        for (int column = 0; column < 5; ++column) {
            line->setTextAlignment(column, Qt::AlignCenter);
            line->setForeground(column, QColor(255, 0, 0));
            line->setFont(column, font);
        }
    }
}

void PBRecordEventList::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    // The tree is in no layout, so its height follows the menu only through this call.
    m_pTree->setGeometry(0, 0, width(), height());
}
