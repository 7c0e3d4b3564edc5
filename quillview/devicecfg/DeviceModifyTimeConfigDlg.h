// The device page of a device's date and time: date and hour formats, time zone, network time
// server, daylight saving (by week rule or fixed dates), and a one-off manual calibration of
// the device clock. Registered as CMDID_DEVICE_TIME_CONFIG and opened for a device node; the
// request cycle is the base's.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

class QComboBox;
class QFrame;
class QLabel;
class QluCheckBox;
class QluComboBox;
class QluDateTimeEdit;
class QluLabel;
class QluLineEdit;
class QluPushButton;

class DeviceModifyTimeConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceModifyTimeConfigDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

    // Rows of the time zone list; the row number is the device's time zone value.
    static constexpr int TIME_ZONE_COUNT = 61;
    // Whether the zone of that row keeps daylight saving (for recorders that switch it by zone).
    static bool ZoneHasDaylightSaving(int row);
    // A time server name a Corvale recorder takes: a letter, digit or "_" first, then letters,
    // digits, "-", "." and "_", not ending in "-" or ".".
    static bool IsServerNameValid(const QString& name);

protected slots:
    void slot_Enter() override;
    void slot_ntpServerSynchronize(bool checked);
    void slot_manualCalibrate();
    void slot_changeTimeZone(int row);
    void slot_changeModeType(int row);

protected:
    void GetConfigInfo() override;

private:
    // The time server, zone, formats and daylight saving as shown into m_XmlParse.
    void WriteShown();
    struct WeekRow {
        QluLabel* monthLabel;
        QluComboBox* month;
        QluLabel* weekLabel;
        QluComboBox* week;
        QluLabel* dayLabel;
        QluComboBox* day;
        QluLabel* timeLabel;
        QluDateTimeEdit* time;
    };
    struct DayRow {
        QluLabel* dateLabel;
        QluDateTimeEdit* date;
        QluLabel* timeLabel;
        QluDateTimeEdit* time;
    };

    QString SetRequestParamer();
    void readTimeZone();
    void UpdateConfig();
    static bool SetCurSelByDate(QComboBox* combo, int value);
    // Fills a format list with the entries whose text the table knows.
    static void FillFormats(QComboBox* combo, const XML_DEVICE_INFO::ID_VALUE_LIST& list, int sel,
                            const char* const (*table)[2], int rows);

    bool InitAllDSTCtrl(XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ record);
    void ResetDSTDayMode();
    void ResetDSTWeekMode();
    void setDSTWeekModeState(bool visible);
    void setDSTDayModeState(bool visible);
    void FillDaylightSaving();
    XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ ReadDaylightSaving() const;

    void initWidget();
    void initData();
    void initStyleSheet();
    void initGeometry();

    int m_nServerNameMaxLen;
    // The daylight saving record as the last reply held it: what the page leaves alone is
    // written back from it.
    XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ m_DSTRead;

    QluLabel* m_pTitle;
    QWidget* m_pTitleBar;
    QluLabel* m_pDateFormatLabel;
    QluComboBox* m_pDateFormat;
    QluLabel* m_pHourFormatLabel;
    QluComboBox* m_pHourFormat;
    QluLabel* m_pZoneLabel;
    QluComboBox* m_pZone;
    QluCheckBox* m_pSync;
    QluPushButton* m_pCalibrate;
    QluLabel* m_pServerLabel;
    QluLineEdit* m_pServer;

    QFrame* m_pDSTFrame;
    QluLabel* m_pDSTTitle;
    QWidget* m_pDSTTitleBar;
    QluCheckBox* m_pDSTEnable;
    QluLabel* m_pDiffLabel;
    QluComboBox* m_pDiff;
    QluLabel* m_pModeLabel;
    QluComboBox* m_pMode;
    QluLabel* m_pBeginHeading;
    QluLabel* m_pEndHeading;
    WeekRow m_WeekRows[2];
    DayRow m_DayRows[2];
};
