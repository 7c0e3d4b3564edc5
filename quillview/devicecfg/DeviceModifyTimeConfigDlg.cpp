/*
 * Edits a device's date and hour formats, time zone, time server and daylight-saving rules.
 * SetExeParam requests them, and GetConfigInfo fills the page from m_XmlParse, keeping the
 * daylight-saving record as read in m_DSTRead. WriteShown carries the page back into the document,
 * both for the snapshot on loading and for the save in slot_Enter; values without a current row or
 * left unchanged go back as the device gave them. m_nDeviceType decides which rows appear and how
 * the server name is checked. Setting the clock by hand goes straight to SetDeviceTime, apart from
 * the save.
 */
#include "DeviceModifyTimeConfigDlg.h"

#include "CDeviceRequest.h"
#include "config/CAppHelper.h"
#include "device/ManualCalibrateTimeBox.h"
#include "funcpage/PageTitleStyle.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluDateTimeEdit.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <QDateTime>
#include <QDebug>
#include <QFrame>

#include <utility>

using UiText::Text;
using XML_DEVICE_INFO::CXmlParse;

namespace {

// The row is the zone number exchanged with the device: UpdateConfig selects the row GetTimeZone
// gives and WriteShown sends the current row back. Reordering would therefore change the zone that
// is set. kZoneDST runs parallel to it; row 25, plain GMT, has true there.
const char* const kZones[DeviceModifyTimeConfigDlg::TIME_ZONE_COUNT] = {
    "IDCS_TIME_ZONE_GMT_D14",   "IDCS_TIME_ZONE_GMT_D13",   "IDCS_TIME_ZONE_GMT_D12",
    "IDCS_TIME_ZONE_GMT_D11",   "IDCS_TIME_ZONE_GMT_D10",   "IDCS_TIME_ZONE_GMT_D9",
    "IDCS_TIME_ZONE_GMT_D8",    "IDCS_TIME_ZONE_GMT_D7",    "IDCS_TIME_ZONE_GMT_D6",
    "IDCS_TIME_ZONE_GMT_D6_1",  "IDCS_TIME_ZONE_GMT_D5",    "IDCS_TIME_ZONE_GMT_D5_1",
    "IDCS_TIME_ZONE_GMT_D4_30", "IDCS_TIME_ZONE_GMT_D4",    "IDCS_TIME_ZONE_GMT_D4_1",
    "IDCS_TIME_ZONE_GMT_D4_2",  "IDCS_TIME_ZONE_GMT_D4_3",  "IDCS_TIME_ZONE_GMT_D4_4",
    "IDCS_TIME_ZONE_GMT_D3_30", "IDCS_TIME_ZONE_GMT_D3",    "IDCS_TIME_ZONE_GMT_D3_1",
    "IDCS_TIME_ZONE_GMT_D3_2",  "IDCS_TIME_ZONE_GMT_D3_3",  "IDCS_TIME_ZONE_GMT_D2",
    "IDCS_TIME_ZONE_GMT_D1",    "IDCS_TIME_ZONE_GMT",       "IDCS_TIME_ZONE_GMT_A1",
    "IDCS_TIME_ZONE_GMT_A1_1",  "IDCS_TIME_ZONE_GMT_A2",    "IDCS_TIME_ZONE_GMT_A2_1",
    "IDCS_TIME_ZONE_GMT_A2_2",  "IDCS_TIME_ZONE_GMT_A2_3",  "IDCS_TIME_ZONE_GMT_A2_4",
    "IDCS_TIME_ZONE_GMT_A2_5",  "IDCS_TIME_ZONE_GMT_A3",    "IDCS_TIME_ZONE_GMT_A3_30",
    "IDCS_TIME_ZONE_GMT_A4",    "IDCS_TIME_ZONE_GMT_A4_1",  "IDCS_TIME_ZONE_GMT_A4_2",
    "IDCS_TIME_ZONE_GMT_A4_30", "IDCS_TIME_ZONE_GMT_A5",    "IDCS_TIME_ZONE_GMT_A5_30",
    "IDCS_TIME_ZONE_GMT_A5_45", "IDCS_TIME_ZONE_GMT_A6",    "IDCS_TIME_ZONE_GMT_A6_30",
    "IDCS_TIME_ZONE_GMT_A7",    "IDCS_TIME_ZONE_GMT_A8",    "IDCS_TIME_ZONE_GMT_A8_1",
    "IDCS_TIME_ZONE_GMT_A9",    "IDCS_TIME_ZONE_GMT_A9_30", "IDCS_TIME_ZONE_GMT_A9_31",
    "IDCS_TIME_ZONE_GMT_A10",   "IDCS_TIME_ZONE_GMT_A10_1", "IDCS_TIME_ZONE_GMT_A11",
    "IDCS_TIME_ZONE_GMT_A11_30", "IDCS_TIME_ZONE_GMT_A12",  "IDCS_TIME_ZONE_GMT_A12_1",
    "IDCS_TIME_ZONE_GMT_A12_2", "IDCS_TIME_ZONE_GMT_A12_3", "IDCS_TIME_ZONE_GMT_A12_45",
    "IDCS_TIME_ZONE_GMT_A13"};

// Zones whose recorders keep daylight saving, by row.
const bool kZoneDST[DeviceModifyTimeConfigDlg::TIME_ZONE_COUNT] = {
    false, false, false, false, true,  true,  true,  true,  true,  true,  true,  true,  false,
    true,  true,  false, true,  true,  true,  true,  false, true,  true,  false, true,  true,
    true,  true,  true,  false, true,  false, true,  true,  false, true,  true,  false, false,
    false, false, false, false, false, false, false, false, false, false, false, true,  false,
    true,  false, false, true,  true,  true,  false, true,  false};

// The device's own text comes first, then the label shown for it. GetConfigInfo passes the number
// of rows as a plain 6, and UpdateConfig passes 2 for the hour formats, so a new row needs a new
// count there.
const char* const kDateFormats[][2] = {
    {"YY-MM-DD", "IDCS_DEVC_YEAR_MONTH_DAY"}, {"MM-DD-YY", "IDCS_DEVC_MONTH_DAY_YEAR"},
    {"DD-MM-YY", "IDCS_DEVC_DAY_MONTH_YEAR"}, {"YY MM DD", "IDCS_DEVC_YY_MM_DD"},
    {"MM DD YY", "IDCS_DEVC_MM_DD_YY"},       {"DD MM YY", "IDCS_DEVC_DD_MM_YY"}};
const char* const kHourFormats[][2] = {{"12hour", "IDCS_DEVC_12_HOUR"}, {"24hour", "IDCS_DEVC_24_HOUR"}};

// The position is the month's value in the week rules, so January is 0 and December 11.
const char* const kMonths[] = {"IDCS_JAN.", "IDCS_FEB.", "IDCS_MAR.",  "IDCS_APR.", "IDCS_MAY.", "IDCS_JUNE.",
                               "IDCS_JULY.", "IDCS_AUG.", "IDCS_SEPT.", "IDCS_OCT.", "IDCS_NOV.", "IDCS_DEC."};
// The list starts with Monday, but the value counts from Sunday as 0, so the row cannot stand in
// for the value.
const std::pair<const char*, int> kWeekdays[] = {
    {"IDCS_DEVC_MONDAY", 1}, {"IDCS_DEVC_TUESDAY", 2}, {"IDCS_DEVC_WEDNESDAY", 3}, {"IDCS_DEVC_THURSDAY", 4},
    {"IDCS_DEVC_FRIDAY", 5}, {"IDCS_DEVC_SATURDAY", 6}, {"IDCS_DEVC_SUNDAY", 0}};

// Item data of the mode combo; compare these rather than rows, as a device may offer one mode
// alone.
enum { MODE_WEEK = 0, MODE_DAY = 1 };

const char kTimeFormat[] = "hh:mm:ss";
const char kHourOnly[] = "hh";

const Qt::Alignment kLabelAlignment = Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter;

// Places a widget by its left-top and right-bottom pixels.
void Place(QWidget* w, int x1, int y1, int x2, int y2)
{
    // Both corners are inside the widget, hence the + 1: 290, 60 to 489, 85 gives 200 by 26
    // pixels.
    w->setGeometry(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}


// A fixed date "MM-dd hh:mm:ss" into a date of the current year and a time. February 29th
// is kept in a year that has it, so it comes back as written.
void ParseFixedDate(const QString& text, QDate& date, QTime& time)
{
    // value() gives an empty string for a missing part, which toInt turns into 0; short or
    // malformed text thus ends in an invalid date or time instead of an access out of range. The
    // callers have to handle that.
    const QStringList parts = text.split(QLatin1Char(' '));
    const QStringList day = parts.value(0).split(QLatin1Char('-'));
    const int month = day.value(0).toInt();
    const int dayOfMonth = day.value(1).toInt();
    // For "02-29" in a year without that day the date is invalid, and the leap year 2000 is taken.
    // Text such as "13-40" stays invalid in both years.
    date = QDate(QDate::currentDate().year(), month, dayOfMonth);
    if (!date.isValid())
        date = QDate(2000, month, dayOfMonth);
    time = QTime::fromString(parts.value(1), QLatin1String(kTimeFormat));
}

// The time of a week rule's change as the page shows it: read in its own form ("hh" for a
// device that gives hours only) or, failing that, in the other one; midnight when neither.
QTime ShownRuleHour(const QString& text, bool hourOnly)
{
    // With hourOnly false, "02" fails as hh:mm:ss and is then read as hours, giving 02:00:00.
    QTime time = QTime::fromString(text, QLatin1String(hourOnly ? kHourOnly : kTimeFormat));
    if (!time.isValid())
        time = QTime::fromString(text, QLatin1String(hourOnly ? kTimeFormat : kHourOnly));
    return time.isValid() ? time : QTime(0, 0, 0);
}

// A fixed date as the page shows it: 1 January and midnight for what does not read.
void ShownFixedDate(const QString& text, QDate& date, QTime& time)
{
    // This is the single place that says what the page makes of a device's text. FixedDateText
    // calls it again on saving, so the fallback must be the same both times.
    ParseFixedDate(text, date, time);
    if (!date.isValid())
        date = QDate(QDate::currentDate().year(), 1, 1);
    if (!time.isValid())
        time = QTime(0, 0, 0);
}

// What goes back to the device for a field it gave as `read`: that very text while the field
// still shows what the page made of it, so an untouched setting returns as the device wrote
// it; a changed one in the device's own form.
QString RuleHourText(const QTime& shown, const QString& read, bool hourOnly)
{
    // The comparison is with the time as shown, not with the text: an unreadable text was shown as
    // midnight, and if midnight is still there, that text goes back as it came.
    if (shown == ShownRuleHour(read, hourOnly))
        return read;
    return shown.toString(QLatin1String(hourOnly ? kHourOnly : kTimeFormat));
}

QString FixedDateText(const QDate& date, const QTime& time, const QString& read)
{
    QDate heldDate;
    QTime heldTime;
    ShownFixedDate(read, heldDate, heldTime);
    // The year is left out because it is the page's own choice, the current one or 2000, and not
    // part of the device's text. "02-29 02:00:00" therefore goes back as read if day and time are
    // unchanged.
    if (heldDate.month() == date.month() && heldDate.day() == date.day() && heldTime == time)
        return read;
    return date.toString(QStringLiteral("MM-dd")) + QLatin1Char(' ') + time.toString(QLatin1String(kTimeFormat));
}

// Selects the row of the value; a value the list lacks leaves no row current, so that the
// value is written back as it came.
void SelectOrNone(QComboBox* combo, int value)
{
    // Without this the combo would keep whatever row was current, and the save would send that
    // row's value in place of the device's.
    if (!CDeviceRequest::SelectByData(combo, value))
        combo->setCurrentIndex(-1);
}

// The current row's value, or `read` when no row is current.
int ValueOrRead(const QComboBox* combo, int read)
{
    // Preset with the value read, which stands when CurrentData has no row to take one from.
    int value = read;
    CDeviceRequest::CurrentData(combo, value);
    return value;
}

} // namespace

// The name limit of 60 applies until a reply brings its own. The widgets are built, filled and
// given their first state before the signals are connected, so the slots do not run during that
// set-up.
DeviceModifyTimeConfigDlg::DeviceModifyTimeConfigDlg(QWidget* parent)
    : DeviceBaseDlg(parent), m_nServerNameMaxLen(60)
{
    initWidget();
    initData();
    initStyleSheet();
    connect(m_pSync, &QluCheckBox::toggled, this, &DeviceModifyTimeConfigDlg::slot_ntpServerSynchronize);
    connect(m_pCalibrate, &QluPushButton::clicked, this, &DeviceModifyTimeConfigDlg::slot_manualCalibrate);
    connect(m_pMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DeviceModifyTimeConfigDlg::slot_changeModeType);
    connect(m_pZone, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DeviceModifyTimeConfigDlg::slot_changeTimeZone);
    m_pOKBtn->setText(Text("IDCS_DEVC_SAVE"));
    setMainTitle(Text("IDCS_DEVC_CHANGE_DEVICE_TIME"));
    setChildTitle(Text("IDCS_DEVC_CHANGE_DEVICE_TIME_ILLUSTRATE"));
    initGeometry();
    m_pBodyWidget->hide();
}

void DeviceModifyTimeConfigDlg::initWidget()
{
    QWidget* body = m_pBodyWidget;
    auto label = [body](const char* id) { return new QluLabel(Text(id), body); };
    // Each input gets an object name, so it can be found by name among the body's children.
    auto combo = [body](const char* name) {
        auto* c = new QluComboBox(body);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    auto timeEdit = [body](const char* name, const char* format) {
        auto* e = new QluDateTimeEdit(body);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QString::fromLatin1(format));
        return e;
    };

    m_pTitle = label("IDCS_DEVC_DATE_AND_TIME_SET");
    m_pTitleBar = new QWidget(body);
    m_pDateFormatLabel = label("IDCS_DEVC_DATE_FORMAT");
    m_pDateFormat = combo("dateFormatCombo");
    m_pHourFormatLabel = label("IDCS_DEVC_TIME_FORMAT");
    m_pHourFormat = combo("hourFormatCombo");
    m_pZoneLabel = label("IDCS_DEVC_TIME_ZONE");
    m_pZone = combo("timeZoneCombo");
    m_pSync = new QluCheckBox(Text("IDCS_DEVC_NTP_SYNCHRONIZATION"), body);
    m_pSync->setObjectName(QStringLiteral("syncBox"));
    m_pCalibrate = new QluPushButton(Text("IDCS_DEVC_MANUSLLY_CALIBRATE"), body);
    m_pCalibrate->setObjectName(QStringLiteral("calibrateButton"));
    m_pServerLabel = label("IDCS_DEVC_NTP_SERVER");
    m_pServer = new QluLineEdit(body);
    m_pServer->setObjectName(QStringLiteral("serverEdit"));

    m_pDSTFrame = new QFrame(body);
    m_pDSTTitle = label("IDCS_DEVC_DST_SET");
    m_pDSTTitleBar = new QWidget(body);
    m_pDSTEnable = new QluCheckBox(Text("IDCS_DEVC_ENABLE_DST"), body);
    m_pDSTEnable->setObjectName(QStringLiteral("dstEnableBox"));
    m_pDiffLabel = label("IDCS_DEVC_TIME_DIFFERENCE");
    m_pDiff = combo("dstDiffCombo");
    m_pModeLabel = label("IDCS_DEVC_DST_MODE");
    m_pMode = combo("dstModeCombo");
    m_pBeginHeading = label("IDCS_DEVC_START_TIME");
    m_pEndHeading = label("IDCS_DEVC_END_TIME");
    // Index 0 is the begin of daylight saving and 1 the end, in both row arrays and in the
    // device's week_rules. The object names are put together from the same words, as in
    // weekBeginMonth and dayEndTime.
    const char* const edges[] = {"Begin", "End"};
    for (int i = 0; i < 2; ++i) {
        const QByteArray edge = edges[i];
        WeekRow& w = m_WeekRows[i];
        w.monthLabel = label("IDCS_DEVC_MONTH");
        w.month = combo(("week" + edge + "Month").constData());
        w.weekLabel = label("IDCS_DEVC_WEEK_NUMBER");
        w.week = combo(("week" + edge + "Week").constData());
        w.dayLabel = label("IDCS_DEVC_WEEK");
        w.day = combo(("week" + edge + "Day").constData());
        w.timeLabel = label("IDCS_DEVC_TIME");
        w.time = timeEdit(("week" + edge + "Time").constData(), kTimeFormat);
        DayRow& d = m_DayRows[i];
        d.dateLabel = label("IDCS_DEVC_DATE2");
        d.date = timeEdit(("day" + edge + "Date").constData(), "MM-dd");
        d.timeLabel = label("IDCS_DEVC_TIME");
        d.time = timeEdit(("day" + edge + "Time").constData(), kTimeFormat);
    }
    // Over the frame, so the frame's border does not cover them.
    m_pDSTFrame->lower();
}

void DeviceModifyTimeConfigDlg::initData()
{
    // Months and weekdays are the same for all devices and are filled once. The week numbers come
    // with the reply and are filled in InitAllDSTCtrl.
    for (WeekRow& row : m_WeekRows) {
        for (int m = 0; m < 12; ++m)
            row.month->addItem(Text(kMonths[m]), m);
        for (const auto& day : kWeekdays)
            row.day->addItem(Text(day.first), day.second);
    }
}

void DeviceModifyTimeConfigDlg::initStyleSheet()
{
    PageTitleStyle::SectionRule(m_pTitleBar);
    PageTitleStyle::SectionRule(m_pDSTTitleBar);
    m_pDSTFrame->setObjectName(QStringLiteral("dstFrame"));
    for (QluLabel* l : {m_pTitle, m_pDateFormatLabel, m_pHourFormatLabel, m_pZoneLabel, m_pServerLabel,
                        m_pDSTTitle, m_pModeLabel, m_pDiffLabel})
        l->setAlignment(kLabelAlignment);
    for (int i = 0; i < 2; ++i)
        for (QluLabel* l : {m_WeekRows[i].monthLabel, m_WeekRows[i].weekLabel, m_WeekRows[i].dayLabel,
                            m_WeekRows[i].timeLabel, m_DayRows[i].dateLabel, m_DayRows[i].timeLabel})
            l->setAlignment(kLabelAlignment);
    // The check box is not connected yet, so the calibrate button has to be put into the matching
    // state by hand.
    m_pSync->setChecked(true);
    m_pCalibrate->setEnabled(false);
}

bool DeviceModifyTimeConfigDlg::ZoneHasDaylightSaving(int row)
{
    // The range is tested before the table is read, so -1, the row of a combo without a selection,
    // gives false.
    return row >= 0 && row < TIME_ZONE_COUNT && kZoneDST[row];
}

bool DeviceModifyTimeConfigDlg::IsServerNameValid(const QString& name)
{
    // Compares code points, so letters and digits outside ASCII do not count as plain.
    auto plain = [](QChar c) {
        const ushort u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
    };
    // The first character has to be a letter, a digit or an underscore; "time-1.lan" passes, while
    // "-time" and the empty name do not.
    if (name.isEmpty() || !plain(name.at(0)))
        return false;
    for (int i = 1; i < name.size(); ++i)
        if (!plain(name.at(i)) && name.at(i) != QLatin1Char('-') && name.at(i) != QLatin1Char('.'))
            return false;
    // Hyphen and dot are allowed inside but not at the end: "time." is refused. The empty name has
    // already returned, so the index is valid.
    const QChar last = name.at(name.size() - 1);
    return last != QLatin1Char('-') && last != QLatin1Char('.');
}

// ---------------------------------------------------------------------------------------------
// Request and reply

bool DeviceModifyTimeConfigDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(node, param);
    // Hides the former device's values until GetConfigInfo has filled the page for this node.
    m_pBodyWidget->hide();
    m_nDeviceType = -1;
    m_dwNodeID = node;
    setMainTitle(CDeviceRequest::TitleWithName("IDCS_DEVC_CHANGE_DEVICE_TIME", node));
    const QString corvale = CDeviceRequest::CorvaleQuery("queryTimeCfg");
    QString request = CDeviceRequest::ForNode(node, corvale, SetRequestParamer(), m_nDeviceType);
    GetConfig(node, request);
    return true;
}

QString DeviceModifyTimeConfigDlg::SetRequestParamer()
{
    // Names the sections the reply should hold; GetConfigInfo and the methods it calls read these.
    return CDeviceRequest::Skeleton({QStringLiteral("date_format"), QStringLiteral("hour_format"),
                                     QStringLiteral("time_zone"), QStringLiteral("time_server"),
                                     QStringLiteral("daylight_saving_time")},
                                    true);
}

bool DeviceModifyTimeConfigDlg::SetCurSelByDate(QComboBox* combo, int value)
{
    return CDeviceRequest::SelectByData(combo, value);
}

void DeviceModifyTimeConfigDlg::FillFormats(QComboBox* combo, const XML_DEVICE_INFO::ID_VALUE_LIST& list,
                                            int sel, const char* const (*table)[2], int rows)
{
    for (const XML_DEVICE_INFO::_ID_VALUE_& entry : list) {
        for (int t = 0; t < rows; ++t) {
            // An entry whose text the table lacks gets no row. Because of this the row and the id
            // can differ, and the id is kept as item data for SetDateFormat and SetTimeFormat.
            if (entry.value == QLatin1String(table[t][0])) {
                combo->addItem(Text(table[t][1]), entry.id);
                break;
            }
        }
        // The selected entry's text may be one this client does not know: then the row added
        // last stays current.
        if (entry.id == sel)
            combo->setCurrentIndex(combo->count() - 1);
    }
}

void DeviceModifyTimeConfigDlg::GetConfigInfo()
{
    // The combos are emptied because FillFormats appends; without this a second device's formats
    // would follow the first one's.
    m_pDateFormat->clear();
    m_pHourFormat->clear();
    m_pZone->clear();
    m_pSync->setChecked(false);

    // Settled before anything else is filled: slot_changeTimeZone, the hour row and initGeometry
    // all go by the type.
    m_nDeviceType = m_XmlParse.GetDeviceType();
    // A node deleted meanwhile is no Corvale recorder any more: the reply's type stays.
    if (CDeviceRequest::IsCorvale(m_dwNodeID))
        m_nDeviceType = CXmlParse::DEVICE_TYPE_NVR;
    m_pBodyWidget->show();

    XML_DEVICE_INFO::ID_VALUE_LIST formats;
    const int dateSel = m_XmlParse.GetDateFormat(formats);
    FillFormats(m_pDateFormat, formats, dateSel, kDateFormats, 6);

    XML_DEVICE_INFO::_TIME_SERVER_INFO_ server;
    m_XmlParse.GetTimeServerInfo(server);
    m_pSync->setChecked(server.sync);
    // Called directly because toggled fires on a change alone: the box was unchecked above, so a
    // reply with synchronization off would leave the two controls as they were.
    slot_ntpServerSynchronize(server.sync);
    // The marker for a node absent from the reply is shown as an empty name, not as text.
    m_pServer->setText(server.server == QLatin1String(CXmlParse::NODE_NOT_EXIST) ? QString() : server.server);
    // A reply without a limit keeps the usual one, so a name is never cut to nothing.
    m_nServerNameMaxLen = server.max_len > 0 ? server.max_len : 60;
    // The edit counts characters, while the save cuts by UTF-8 bytes; the two agree for ASCII
    // names only.
    m_pServer->setMaxLength(m_nServerNameMaxLen);

    // Has to run before initGeometry below, as choosing a mode makes that mode's rows visible and
    // initGeometry hides them again for an NVR.
    FillDaylightSaving();
    readTimeZone();
    UpdateConfig();

    // The same test as in initGeometry, which moves the rows below up when the hour row is absent;
    // change both together.
    const bool hourRow = m_nDeviceType == CXmlParse::DEVICE_TYPE_DVR || m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR;
    m_pHourFormatLabel->setVisible(hourRow);
    m_pHourFormat->setVisible(hourRow);
    initGeometry();
    // Taken last, when all controls hold the device's values, and with the same writer the save
    // uses, so both put the page into the document in the same way.
    CountAsRead([this] { WriteShown(); });
}

void DeviceModifyTimeConfigDlg::readTimeZone()
{
    m_pZone->clear();
    for (const char* zone : kZones)
        m_pZone->addItem(Text(zone));
}

void DeviceModifyTimeConfigDlg::UpdateConfig()
{
    XML_DEVICE_INFO::ID_VALUE_LIST formats;
    const int hourSel = m_XmlParse.GetTimeFormat(formats);
    // Emptied here too, so the method can be called by itself without doubling the rows.
    m_pHourFormat->clear();
    FillFormats(m_pHourFormat, formats, hourSel, kHourFormats, 2);
    // The reply as a debug line (it holds no secret), not on the program's standard output.
    qDebug().noquote() << "time settings of node" << m_dwNodeID << m_XmlParse.GetXml();
    const int zone = m_XmlParse.GetTimeZone();
    // A zone number outside the table leaves no row current, and WriteShown then does not touch
    // the zone in the document.
    m_pZone->setCurrentIndex(zone >= 0 && zone < TIME_ZONE_COUNT ? zone : -1);
}

// ---------------------------------------------------------------------------------------------
// Slots

void DeviceModifyTimeConfigDlg::slot_ntpServerSynchronize(bool checked)
{
    // The two are opposites: with synchronization the server name can be edited, without it the
    // clock can be set by hand.
    m_pCalibrate->setEnabled(!checked);
    m_pServer->setEnabled(checked);
}

void DeviceModifyTimeConfigDlg::slot_changeTimeZone(int row)
{
    // On an NVR the zone decides the daylight-saving switch, so choosing a zone sets it from
    // kZoneDST. A row of -1, from clearing the list or an unknown zone, changes nothing.
    if (row >= 0 && m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR)
        m_pDSTEnable->setChecked(ZoneHasDaylightSaving(row));
}

void DeviceModifyTimeConfigDlg::slot_manualCalibrate()
{
    DEVICE::ManualCalibrateTimeBox box(this);
    // Anything but accepting the box leaves the device's clock alone. The rest of the page is
    // neither read nor saved here.
    if (box.exec() != QDialog::Accepted)
        return;
    QDateTime time;
    box.getManualTime(time);
    // The device's answer may take the SDK's whole time-out: the save path waits on a worker.
    SetDeviceTime(m_dwNodeID, time);
}

void DeviceModifyTimeConfigDlg::slot_Enter()
{
    // The checks come before WriteShown, so a refused name leaves the loaded document as it was.
    // Blanks around the name are dropped first; a name of blanks alone counts as empty.
    QString server = m_pServer->text().trimmed();
    if (m_pSync->isChecked() && server.isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_SERVER_ADDR_NOT_NULL"), this);
        return;
    }
    // Cut before the name is checked, so that the check sees what is sent. With a limit of 5,
    // "time.lan" becomes "time." and is refused on an NVR for its last dot.
    CAppHelper::StringCutBytesByUTF8(server, m_nServerNameMaxLen);
    if (m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR && !IsServerNameValid(server)) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_SERVER_ADDR_INVALID"), this);
        return;
    }
    WriteShown();
    // The query used queryTimeCfg; the same document goes back under the name of the edit command.
    if (m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR)
        m_XmlParse.SetUrl(QStringLiteral("editTimeCfg"));
    SaveEdits();
}

void DeviceModifyTimeConfigDlg::WriteShown()
{
    // Trims and cuts again on its own, because GetConfigInfo also hands this method to CountAsRead
    // without passing through slot_Enter.
    QString server = m_pServer->text().trimmed();
    CAppHelper::StringCutBytesByUTF8(server, m_nServerNameMaxLen);
    m_XmlParse.SetTimeServer(m_pSync->isChecked() ? QStringLiteral("yes") : QStringLiteral("no"), server);
    // A list without a current row keeps what the device reported.
    if (m_pZone->currentIndex() >= 0)
        m_XmlParse.SetTimeZone(m_pZone->currentIndex());
    // One variable serves both formats; it is used only after CurrentData has reported a value, so
    // the date format cannot leak into the hour format.
    int value = 0;
    if (CDeviceRequest::CurrentData(m_pDateFormat, value))
        m_XmlParse.SetDateFormat(value);
    if (CDeviceRequest::CurrentData(m_pHourFormat, value))
        m_XmlParse.SetTimeFormat(value);
    m_XmlParse.SetDaylightSavingTimeInfo(ReadDaylightSaving());
}

// ---------------------------------------------------------------------------------------------
// Daylight saving

void DeviceModifyTimeConfigDlg::setDSTWeekModeState(bool visible)
{
    // The frame and the two headings follow the week rows.
    m_pDSTFrame->setVisible(visible);
    m_pBeginHeading->setVisible(visible);
    m_pEndHeading->setVisible(visible);
    for (const WeekRow& w : m_WeekRows)
        for (QWidget* widget : std::initializer_list<QWidget*>{w.monthLabel, w.month, w.weekLabel, w.week,
                                                               w.dayLabel, w.day, w.timeLabel, w.time})
            widget->setVisible(visible);
}

void DeviceModifyTimeConfigDlg::setDSTDayModeState(bool visible)
{
    for (const DayRow& d : m_DayRows)
        for (QWidget* widget : std::initializer_list<QWidget*>{d.dateLabel, d.date, d.timeLabel, d.time})
            widget->setVisible(visible);
}

void DeviceModifyTimeConfigDlg::slot_changeModeType(int row)
{
    // Clearing the mode combo reports row -1; the rows then stay as they are until a mode is
    // added.
    if (row < 0)
        return;
    // Goes by the item data: on a device with the day mode alone, row 0 carries MODE_DAY.
    const int mode = m_pMode->itemData(row).toInt();
    if (mode == MODE_WEEK) {
        setDSTWeekModeState(true);
        setDSTDayModeState(false);
    } else if (mode == MODE_DAY) {
        setDSTWeekModeState(false);
        setDSTDayModeState(true);
    }
}

// Prepares the controls for what this device offers, without choosing values yet. Returns false
// when it offers neither mode, and FillDaylightSaving then stops there.
bool DeviceModifyTimeConfigDlg::InitAllDSTCtrl(XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ record)
{
    // The lists differ from device to device and are built anew each time. Adding the first mode
    // makes it current and so already shows its rows through slot_changeModeType.
    m_pMode->clear();
    m_pDiff->clear();
    for (WeekRow& w : m_WeekRows)
        w.week->clear();
    if (record.has_week_mode)
        m_pMode->addItem(Text("IDCS_DEVC_DST_WEEK_MODE"), static_cast<int>(MODE_WEEK));
    if (record.has_day_mode)
        m_pMode->addItem(Text("IDCS_DEVC_DST_DAY_MODE"), static_cast<int>(MODE_DAY));
    if (m_pMode->count() == 0) {
        // With no mode to set, the switch is cleared and locked and both sets of rows are hidden.
        m_pDSTEnable->setChecked(false);
        m_pDSTEnable->setEnabled(false);
        setDSTDayModeState(false);
        setDSTWeekModeState(false);
        return false;
    }
    m_pDSTEnable->setEnabled(true);
    for (const XML_DEVICE_INFO::_ID_VALUE_& entry : record.time_offset_list)
        m_pDiff->addItem(entry.value, entry.id);
    // Begin and end offer the same week numbers. The text "last" is translated; other entries are
    // shown as the device writes them, and the id is what gets saved.
    for (WeekRow& w : m_WeekRows)
        for (const XML_DEVICE_INFO::_ID_VALUE_& entry : record.week_list)
            w.week->addItem(entry.value == QLatin1String("last") ? Text("IDCS_DEVC_LAST") : entry.value, entry.id);
    // The begin rule's flag sets the display for both times: hours alone, or hours, minutes and
    // seconds.
    const QString format = QString::fromLatin1(record.week_rules[0].hourmode ? kHourOnly : kTimeFormat);
    for (WeekRow& w : m_WeekRows)
        w.time->setDisplayFormat(format);
    return true;
}

void DeviceModifyTimeConfigDlg::ResetDSTDayMode()
{
    for (DayRow& d : m_DayRows) {
        d.date->setDisplayFormat(QStringLiteral("MM-dd"));
        // 1 January and midnight are also what ShownFixedDate makes of unreadable text. A day mode
        // that is not offered and has no readable text therefore still compares as unchanged in
        // FixedDateText and goes back as read.
        d.date->setDate(QDate(QDate::currentDate().year(), 1, 1));
        d.time->setDisplayFormat(QString::fromLatin1(kTimeFormat));
        d.time->setTime(QTime(0, 0, 0));
    }
}

void DeviceModifyTimeConfigDlg::ResetDSTWeekMode()
{
    // Puts both rows on their first entries, so nothing of an earlier device shows where the
    // record gives no week rules.
    for (WeekRow& w : m_WeekRows) {
        w.month->setCurrentIndex(0);
        w.day->setCurrentIndex(0);
        if (w.week->count() > 0)
            w.week->setCurrentIndex(0);
        w.time->setTime(QTime(0, 0, 0));
    }
}

void DeviceModifyTimeConfigDlg::FillDaylightSaving()
{
    XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ record;
    m_XmlParse.GetDaylightSavingTimeInfo(record);
    // Kept before the early return below, since ReadDaylightSaving starts from this copy even for
    // a device without any mode.
    m_DSTRead = record;
    m_pDSTEnable->setChecked(record.enable);
    if (!InitAllDSTCtrl(record))
        return;
    // From here on the lists are filled, which selecting by value depends on.
    SelectOrNone(m_pDiff, record.time_offset_sel);
    SetCurSelByDate(m_pMode, record.week_mode_sel ? MODE_WEEK : MODE_DAY);
    // Each mode the device offers shows what it holds, the one not in use too: the save
    // writes both. The begin point's hour-only flag says how both times are shown.
    ResetDSTWeekMode();
    if (record.has_week_mode) {
        // The same flag as the display format in InitAllDSTCtrl, so the text is read first in the
        // form in which the time is shown.
        const bool hourOnly = record.week_rules[0].hourmode;
        for (int i = 0; i < 2; ++i) {
            const XML_DEVICE_INFO::_DST_WEEK_RULE_& rule = record.week_rules[i];
            SelectOrNone(m_WeekRows[i].month, rule.month);
            SelectOrNone(m_WeekRows[i].week, rule.week);
            SelectOrNone(m_WeekRows[i].day, rule.day);
            m_WeekRows[i].time->setTime(ShownRuleHour(rule.hour, hourOnly));
        }
    }
    ResetDSTDayMode();
    if (record.has_day_mode) {
        // The order begin, end matches m_DayRows.
        const QString texts[] = {record.day_begin_time, record.day_end_time};
        for (int i = 0; i < 2; ++i) {
            QDate date;
            QTime time;
            ShownFixedDate(texts[i], date, time);
            m_DayRows[i].date->setDate(date);
            m_DayRows[i].time->setTime(time);
        }
    }
}

XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ DeviceModifyTimeConfigDlg::ReadDaylightSaving() const
{
    // What the page does not show, or shows as the device gave it, goes back unchanged.
    XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ record = m_DSTRead;
    // The fields below replace single values in the copy, so the lists and the flags of the
    // offered modes stay as read.
    record.enable = m_pDSTEnable->isChecked();
    record.time_offset_sel = ValueOrRead(m_pDiff, m_DSTRead.time_offset_sel);
    // Without a current mode row, as on a device that offers none, this falls back to the mode
    // read and the flag does not change.
    const int mode = ValueOrRead(m_pMode, m_DSTRead.week_mode_sel ? MODE_WEEK : MODE_DAY);
    if (mode == MODE_WEEK || mode == MODE_DAY)
        record.week_mode_sel = mode == MODE_WEEK;
    for (int i = 0; i < 2; ++i) {
        XML_DEVICE_INFO::_DST_WEEK_RULE_& rule = record.week_rules[i];
        // The rule as the device gave it, the fallback for each combo without a current row: a
        // week number missing from the list, for example, goes back unchanged.
        const XML_DEVICE_INFO::_DST_WEEK_RULE_& read = m_DSTRead.week_rules[i];
        rule.month = ValueOrRead(m_WeekRows[i].month, read.month);
        rule.week = ValueOrRead(m_WeekRows[i].week, read.week);
        rule.day = ValueOrRead(m_WeekRows[i].day, read.day);
        // Each change in the form the device gave it.
        rule.hour = RuleHourText(m_WeekRows[i].time->time(), read.hour, read.hourmode);
    }
    // The text is rebuilt when month, day or time differ from what was shown. For "03-25 02:00:00"
    // moved to the 26th the result is "03-26 02:00:00".
    record.day_begin_time =
        FixedDateText(m_DayRows[0].date->date(), m_DayRows[0].time->time(), m_DSTRead.day_begin_time);
    record.day_end_time =
        FixedDateText(m_DayRows[1].date->date(), m_DayRows[1].time->time(), m_DSTRead.day_end_time);
    return record;
}

// ---------------------------------------------------------------------------------------------
// Layout

void DeviceModifyTimeConfigDlg::initGeometry()
{
    Place(m_pTitle, 0, 10, 244, 39);
    Place(m_pTitleBar, 255, 25, 754, 25);
    Place(m_pDateFormatLabel, 0, 56, 259, 85);
    Place(m_pDateFormat, 290, 60, 489, 85);
    // Decided by the type alone; GetConfigInfo calls this method again once the reply has settled
    // it.
    const bool hourRow = m_nDeviceType == CXmlParse::DEVICE_TYPE_DVR || m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR;
    if (hourRow) {
        Place(m_pHourFormatLabel, 0, 106, 259, 135);
        Place(m_pHourFormat, 290, 110, 489, 135);
    }
    // The top of the zone row, from which everything below is measured. Without the hour row it
    // moves up by 50, from 160 to 110.
    const int r = hourRow ? 160 : 110;
    Place(m_pZoneLabel, 0, r - 4, 259, r + 25);
    Place(m_pZone, 290, r, 589, r + 25);
    Place(m_pSync, 200, r + 46, 469, r + 75);
    Place(m_pCalibrate, 450, r + 50, 599, r + 75);
    Place(m_pServerLabel, 0, r + 96, 259, r + 125);
    Place(m_pServer, 290, r + 100, 489, r + 125);

    Place(m_pDSTTitle, 0, r + 140, 219, r + 169);
    Place(m_pDSTTitleBar, 230, r + 155, 729, r + 155);
    Place(m_pDSTEnable, 200, r + 190, 459, r + 219);
    const bool nvr = m_nDeviceType == CXmlParse::DEVICE_TYPE_NVR;
    // The base line for the buttons and the body's height. With the hour row r is 160, so b is
    // 580, the save button starts at 680 and the body is at least 760 high; the frame ends at 657,
    // above the buttons.
    int b = r + 420;
    if (nvr) {
        // Recorders of this kind switch daylight saving by zone: only the switch is shown.
        for (QWidget* w : {static_cast<QWidget*>(m_pModeLabel), static_cast<QWidget*>(m_pMode),
                           static_cast<QWidget*>(m_pDiffLabel), static_cast<QWidget*>(m_pDiff)})
            w->hide();
        // The mode combo's slot has made one mode's rows visible while loading; they are hidden
        // again here.
        setDSTWeekModeState(false);
        setDSTDayModeState(false);
        // Without the rule rows the buttons move up: r is 160 on an NVR, so b is 350 and they
        // start at 450.
        b = r + 190;
    } else {
        // Needed after an NVR was shown, as that branch hides these four. The rule rows are left
        // to slot_changeModeType, which knows the mode.
        for (QWidget* w : {static_cast<QWidget*>(m_pModeLabel), static_cast<QWidget*>(m_pMode),
                           static_cast<QWidget*>(m_pDiffLabel), static_cast<QWidget*>(m_pDiff)})
            w->show();
        Place(m_pModeLabel, 0, r + 236, 259, r + 265);
        Place(m_pMode, 290, r + 240, 489, r + 265);
        Place(m_pDiffLabel, 0, r + 236, 679, r + 265);
        Place(m_pDiff, 710, r + 240, 909, r + 265);
        Place(m_pDSTFrame, 190, r + 285, 989, r + 497);
        Place(m_pBeginHeading, 210, r + 300, 409, r + 329);
        Place(m_pEndHeading, 210, r + 380, 409, r + 409);
        // The tops of the begin and end rows, 80 apart and each 40 below its heading; with r at
        // 160 they are 500 and 580.
        const int tops[] = {r + 340, r + 420};
        for (int i = 0; i < 2; ++i) {
            const int y = tops[i];
            const WeekRow& w = m_WeekRows[i];
            Place(w.monthLabel, 0, y - 4, 274, y + 25);
            Place(w.month, 290, y, 399, y + 25);
            Place(w.weekLabel, 400, y - 4, 464, y + 25);
            Place(w.week, 480, y, 589, y + 25);
            Place(w.dayLabel, 590, y - 4, 654, y + 25);
            Place(w.day, 670, y, 779, y + 25);
            Place(w.timeLabel, 780, y - 4, 844, y + 25);
            Place(w.time, 860, y, 969, y + 25);
            // The day row takes the same place as the week row, since the two modes are not shown
            // together. A new mode would have to hide both.
            const DayRow& d = m_DayRows[i];
            Place(d.dateLabel, 0, y - 4, 274, y + 25);
            Place(d.date, 290, y, 399, y + 25);
            Place(d.timeLabel, 400, y - 4, 464, y + 25);
            Place(d.time, 480, y, 589, y + 25);
        }
    }
    Place(m_pOKBtn, 855, b + 100, 944, b + 131);
    Place(m_pCancelBtn, 735, b + 100, 824, b + 131);
    // Measured from b as the buttons are, leaving 49 pixels below their bottom edge at b + 131.
    m_pBodyWidget->setMinimumSize(800, b + 180);
}
