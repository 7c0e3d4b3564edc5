/*
 * Shows device alarms as coloured table rows, fed by a timer. UpdateState puts alarm indexes on a
 * pending list; slot_timeout takes that list, turns each index into a source text, stores it in
 * the history and adds a row if its type passes the filter. The filter boxes all lead to
 * RefreshAlarmList, which rebuilds the table from the history when needed. Throughout, the rows
 * are exactly the history entries whose type is in m_dwAlarmTypeMask, in the same order, and the
 * code that trims old rows depends on this.
 */
#include "CInfoRealOutputViewTopWnd.h"

#include "skin/SkinPictures.h"
#include "widgets/CustomButton.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluMenu.h"
#include "widgets/VistaTreeWidget.h"

#include "AlarmTriggerDefine.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMySingleLock.h"
#include "Courier.h"
#include "Lexa.h"
#include "widgets/UiText.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QSpacerItem>
#include <QTreeWidgetItem>

using UiText::Text;

namespace {

// Equal to the widget's minimum height, so at its smallest the widget shows the tool strip alone.
const int TOOL_STRIP_HEIGHT = 35;

QString NodeName(unsigned int nodeId)
{
    COneNodeIterator lookup(nodeId);
    const CLocalNode* node = lookup.GetNode();
    // Zero-filled, so a node that no longer exists gives an empty name.
    char name[128] = {0};
    if (node != nullptr)
        node->GetNodeName(name, sizeof(name));
    return QString::fromUtf8(name);
}

QluCheckBox* FilterBox(const char* textId, const char* name, QWidget* parent)
{
    QluCheckBox* box = new QluCheckBox(Text(textId), parent);
    box->setObjectName(QLatin1String(name));
    // Ticked before the constructor connects the toggled signal, so no filter slot runs while the
    // table is still missing.
    box->setChecked(true);
    return box;
}

} // namespace

// The starting mask 15 contains the three filter bits (1 + 2 + 4 = 7), which agrees with the boxes
// all starting ticked; the first toggle replaces it with a mask built from the boxes.
CInfoRealOutputViewTopWnd::CInfoRealOutputViewTopWnd(QWidget* parent)
    : QWidget(parent), m_dwAlarmTypeMask(15)
{
    setObjectName(QStringLiteral("alarmList"));
    setMinimumHeight(35);
    setMaximumHeight(240);

    m_pToolFrame = new QFrame(this);
    m_pToolFrame->setObjectName(QStringLiteral("alarmListTools"));
    m_pToolFrame->setFrameShape(QFrame::StyledPanel);
    m_pToolFrame->setFrameShadow(QFrame::Raised);
    QHBoxLayout* tools = new QHBoxLayout(m_pToolFrame);
    tools->setContentsMargins(24, 2, 6, 2);
    tools->setSpacing(24);
    m_pClearButton = new CustomButton(Text("IDCS_BTN_CLEAR_LIST"), m_pToolFrame);
    m_pClearButton->setObjectName(QStringLiteral("alarmListClear"));
    m_pClearButton->setIcon(QIcon(SkinPicture::btn_clear_list));
    m_pMotionBox = FilterBox("IDCS_ALARM_MOTION", "alarmListMotion", m_pToolFrame);
    m_pSensorBox = FilterBox("IDCS_SENSOR_ALARM", "alarmListSensor", m_pToolFrame);
    m_pVideoLossBox = FilterBox("IDCS_VIDEO_LOSS_ALARM", "alarmListVideoLoss", m_pToolFrame);
    tools->addWidget(m_pClearButton);
    tools->addWidget(m_pMotionBox);
    tools->addWidget(m_pSensorBox);
    tools->addWidget(m_pVideoLossBox);
    // The expanding spacer takes up the spare width and keeps the button and boxes at the left.
    tools->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pTable = new VistaTreeWidget(this);
    m_pTable->setObjectName(QStringLiteral("alarmListTable"));
    m_pTable->setColumnCount(3);
    m_pTable->setHeaderLabels(
        {Text("IDCS_ALARM_TIME"), Text("IDCS_ALARM_SOURCE"), Text("IDCS_STATUS")});
    m_pTable->setRootIsDecorated(false);
    m_pTable->setColumnWidth(0, 180);
    m_pTable->setColumnWidth(1, 300);
    m_pTable->setColumnWidth(2, 120);

    m_pBottomLine = new QWidget(this);
    m_pBottomLine->setObjectName(QStringLiteral("alarmListBottomLine"));

    m_pMenu = new QluMenu(this);
    QAction* clear = m_pMenu->addAction(Text("IDCS_BTN_CLEAR_LIST"));

    connect(m_pMotionBox, &QCheckBox::toggled, this,
            &CInfoRealOutputViewTopWnd::slot_motionCheck);
    connect(m_pSensorBox, &QCheckBox::toggled, this,
            &CInfoRealOutputViewTopWnd::slot_sensorCheck);
    connect(m_pVideoLossBox, &QCheckBox::toggled, this,
            &CInfoRealOutputViewTopWnd::slot_videoLossCheck);
    connect(m_pClearButton, &QPushButton::clicked, this, &CInfoRealOutputViewTopWnd::slot_clear);
    connect(clear, &QAction::triggered, this, &CInfoRealOutputViewTopWnd::slot_clear);
    connect(&m_Timer, &QTimer::timeout, this, &CInfoRealOutputViewTopWnd::slot_timeout);
    m_Timer.start(TIMER_MS);

    // Registered last, because UpdateState can be called from another thread from here on.
    COURIER_AddAlarmStateObserver(this);
}

CInfoRealOutputViewTopWnd::~CInfoRealOutputViewTopWnd()
{
    m_Timer.stop();
    // No call from the transport comes after this returns.
    COURIER_DelAlarmStateObserver(this);
    CMySingleLock guard(&m_AlarmIndexLock);
    m_AlarmIndexList.clear();
    m_AlarmInfoOutList.clear();
}

void CInfoRealOutputViewTopWnd::UpdateState(signed char, unsigned int, ALARM_INDEX index,
                                            signed char on)
{
    if (on == 0)
        return;
    CMySingleLock guard(&m_AlarmIndexLock);
    m_AlarmIndexList.push_back(index);
}

QString CInfoRealOutputViewTopWnd::GetAlarmSourceString(const ALARM_INDEX& index) const
{
    // Copied out of the block so that this lookup has ended before NodeName starts lookups of its
    // own.
    unsigned int device = 0;
    {
        COneNodeIterator lookup(index.dwNodeID);
        const CLocalNode* node = lookup.GetNode();
        if (node == nullptr)
            return QString();
        // A sensor alarm needs an alarm-input node, and motion or video loss needs a channel. A
        // motion alarm on an alarm input, for example, gives an empty text, and slot_timeout then
        // skips it.
        const bool fits = index.byAlarmType == ULMO_ALARM_SENSOR
                              ? node->IsAlarmIn()
                              : (index.byAlarmType == ULMO_ALARM_MOTION ||
                                 index.byAlarmType == ULMO_ALARM_VIDEO_LOSS) &&
                                    node->IsChannel();
        if (!fits)
            return QString();
        device = node->GetDevID();
    }
    // With a device named DVR and a channel named Gate this gives DVR_Gate; a motion or video loss
    // alarm then gets a space and its kind's text, while a sensor alarm stays as it is.
    QString text = NodeName(device) + QLatin1Char('_') + NodeName(index.dwNodeID);
    // The kind apart from the channel's name, which may end in a letter or digit itself.
    if (index.byAlarmType == ULMO_ALARM_MOTION)
        text += QLatin1Char(' ') + Text("IDCS_MOTION_DETECT");
    else if (index.byAlarmType == ULMO_ALARM_VIDEO_LOSS)
        text += QLatin1Char(' ') + Text("IDCS_VIDEO_LOSS");
    return text;
}

QColor CInfoRealOutputViewTopWnd::GetColorByAlarmType(unsigned int type)
{
    switch (type) {
    case ULMO_ALARM_MOTION:
        return QColor(255, 255, 0);
    case ULMO_ALARM_SENSOR:
        return QColor(255, 0, 0);
    default:
        return QColor(192, 193, 194);
    }
}

// An unknown type maps to no bit, so IsShowTheAlarmType is false for it under whatever mask is
// set.
unsigned int CInfoRealOutputViewTopWnd::MaskOf(unsigned int type)
{
    switch (type) {
    case ULMO_ALARM_MOTION:
        return MASK_MOTION;
    case ULMO_ALARM_SENSOR:
        return MASK_SENSOR;
    case ULMO_ALARM_VIDEO_LOSS:
        return MASK_VIDEO_LOSS;
    default:
        return 0;
    }
}

bool CInfoRealOutputViewTopWnd::IsShowTheAlarmType(unsigned int type) const
{
    return (m_dwAlarmTypeMask & MaskOf(type)) != 0;
}

// Only minutes and seconds are padded to two digits: nine hours, seven minutes and three seconds
// on 5 March 2024 reads 2024/3/5 9:07:03.
QString CInfoRealOutputViewTopWnd::TimeText(tuint32 seconds)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds);
    const QDate date = local.date();
    const QTime time = local.time();
    return QStringLiteral("%1/%2/%3 %4:%5:%6")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(time.hour())
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}

void CInfoRealOutputViewTopWnd::AddRow(const ALARM_INFO_OUT& entry)
{
    QTreeWidgetItem* row = new QTreeWidgetItem(
        {TimeText(entry.dwTime), entry.strSource, Text("IDCS_ALARM_HAPPEN")});
    const QColor color = GetColorByAlarmType(entry.dwAlarmType);
    for (int column = 0; column < 3; ++column) {
        row->setTextAlignment(column, Qt::AlignCenter);
        row->setForeground(column, color);
    }
    // The table owns the row from here; it is deleted by clear or by the explicit delete in
    // slot_timeout.
    m_pTable->addTopLevelItem(row);
}

void CInfoRealOutputViewTopWnd::slot_timeout()
{
    // The whole pending list at once: the lock is held only for the swap.
    std::vector<ALARM_INDEX> pending;
    {
        CMySingleLock guard(&m_AlarmIndexLock);
        pending.swap(m_AlarmIndexList);
    }
    // The time stored is that of this tick, so it can lag the transport's report by about the
    // timer period, and all alarms of one tick carry nearly the same time.
    for (const ALARM_INDEX& index : pending) {
        const QString source = GetAlarmSourceString(index);
        if (source.isEmpty())
            continue;
        // A row leaves with its history entry, so the table never outgrows the history.
        if (m_AlarmInfoOutList.size() >= MAX_HISTORY) {
            // The oldest entry has a row only if its type is shown, and since rows follow history
            // order that row is then row 0. Taking row 0 for a hidden entry would remove the row
            // of a newer alarm.
            if (IsShowTheAlarmType(m_AlarmInfoOutList.front().dwAlarmType))
                delete m_pTable->takeTopLevelItem(0);
            m_AlarmInfoOutList.pop_front();
        }
        const ALARM_INFO_OUT entry = {
            static_cast<tuint32>(QDateTime::currentSecsSinceEpoch()), index.byAlarmType, source};
        m_AlarmInfoOutList.push_back(entry);
        if (IsShowTheAlarmType(entry.dwAlarmType))
            AddRow(entry);
    }
}

// Avoids a rebuild when the table already shows the right rows. If there are fewer rows than
// history entries, something was hidden before, so it rebuilds. If the counts match, everything
// was shown, and a rebuild is needed only when the new mask hides some entry. With two motion and
// one sensor entry all shown, unticking video loss leaves the three rows alone, while unticking
// sensor rebuilds to two.
void CInfoRealOutputViewTopWnd::FilterAlarmTypeList(unsigned int mask)
{
    // Set first, because both IsShowTheAlarmType calls below must judge by the new mask.
    m_dwAlarmTypeMask = mask;
    bool rebuild = static_cast<size_t>(m_pTable->topLevelItemCount()) != m_AlarmInfoOutList.size();
    for (const ALARM_INFO_OUT& entry : m_AlarmInfoOutList) {
        if (rebuild)
            break;
        rebuild = !IsShowTheAlarmType(entry.dwAlarmType);
    }
    if (!rebuild)
        return;
    m_pTable->clear();
    for (const ALARM_INFO_OUT& entry : m_AlarmInfoOutList)
        if (IsShowTheAlarmType(entry.dwAlarmType))
            AddRow(entry);
}

// Reads all three boxes afresh, so the slots can ignore their argument and the mask cannot drift
// from what is ticked.
void CInfoRealOutputViewTopWnd::RefreshAlarmList()
{
    unsigned int mask = 0;
    if (m_pMotionBox->isChecked())
        mask |= MASK_MOTION;
    if (m_pSensorBox->isChecked())
        mask |= MASK_SENSOR;
    if (m_pVideoLossBox->isChecked())
        mask |= MASK_VIDEO_LOSS;
    FilterAlarmTypeList(mask);
}

void CInfoRealOutputViewTopWnd::slot_motionCheck(bool)
{
    RefreshAlarmList();
}

void CInfoRealOutputViewTopWnd::slot_sensorCheck(bool)
{
    RefreshAlarmList();
}

void CInfoRealOutputViewTopWnd::slot_videoLossCheck(bool)
{
    RefreshAlarmList();
}

// History and table are emptied together to keep them in step. The pending list is left alone, so
// alarms that arrived since the last tick still appear at the next one.
void CInfoRealOutputViewTopWnd::slot_clear()
{
    m_AlarmInfoOutList.clear();
    m_pTable->clear();
}

void CInfoRealOutputViewTopWnd::contextMenuEvent(QContextMenuEvent* event)
{
    m_pMenu->exec(event->globalPos());
}

// Places the children by hand: at a height of 240 the strip takes 0 to 34, the table 204 pixels
// from 35, and the line the last pixel row, 239. At the minimum height of 35 the table's height
// would be -1, which qMax turns into 0.
void CInfoRealOutputViewTopWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_pToolFrame->setGeometry(0, 0, w, TOOL_STRIP_HEIGHT);
    m_pTable->setGeometry(0, TOOL_STRIP_HEIGHT, w, qMax(0, h - TOOL_STRIP_HEIGHT - 1));
    m_pBottomLine->setGeometry(0, h - 1, w, 1);
}
