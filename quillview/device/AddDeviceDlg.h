// The page on which the operator registers a device: by address after a test login against the
// device (whose answer gives the channel, sensor, alarm-output and stream counts and the actual
// device type), or by device number for a device that reports itself, created at once. The
// device goes into the page's pack through libTessel and is stored with the page save cycle;
// once the database has stored it, its default live stream goes to the local configuration.
//
// The search button fills address, port and type from the LAN search dialog; the add-area link
// leaves for the add-area page and, on the way back, keeps what was typed, selects the area
// created meanwhile and gives the keyboard back to the field that had it (else the first field).
//
// The wait for the test login can be given up (the wait box's cancel, or Esc): the form stays
// as typed, and that login's answer, whenever it comes, is dropped. The device SDK answers test
// logins one at a time in call order, so the answers due to given-up logins are the next ones.
//
// Threads: everything on the GUI thread except OnWaitForResult (device SDK thread), which only
// reads the reply into the counts, type and error code under the reply lock and queues
// sig_ProcessNormalAddDevice. The texts handed to the test login are wiped after the call.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "CLock.h"
#include "CWaitObserver.h"

#include <QList>
#include <QPointer>
#include <QString>

class LinkButton;
class MyIpAddrEdit;
class PortLineEdit;
class QLabel;
class QluCheckBox;
class QluComboBox;
class QluComboBoxTree;
class QluLineEdit;
class QluPushButton;
class QStandardItem;

class AddDeviceDlg : public TitleLineViewBase, public CWaitObserver
{
    Q_OBJECT
public:
    // Counts a test login may report; larger values are taken as this bound.
    static const int MAX_REPORTED_COUNT = 255;

    explicit AddDeviceDlg(QWidget* parent);
    ~AddDeviceDlg() override;

    // Device SDK thread: the test login's result for this page.
    void OnWaitForResult(unsigned int taskId, unsigned int nodeId, signed char success,
                         CBufferData* reply, void* user) override;

    // Own-brand types (DVR, IP camera, mobile DVR, Tarn NVR).
    static bool isQluDevice(unsigned int type);

signals:
    void sig_ProcessNormalAddDevice(unsigned long success, unsigned long errorCode);

public slots:
    void slot_changeIpDnsSn(int index);
    void slot_changeInitiativeReport(bool on);
    void slot_checkDevNumber(const QString& text);
    void slot_searchDevice(bool checked = false);
    void slot_createArea(bool checked = false);
    void slot_ProcessNormalAddDevice(unsigned long success, unsigned long errorCode);
    // Gives up the test login being waited for.
    void slot_CancelTestLogin();
    // The database's answer to the device's save.
    void slot_DeviceSaved(unsigned long saveNumber, long stored);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void slot_Enter() override;
    void slot_Cancel() override;

private:
    enum AddressMode { MODE_IP = 0, MODE_DOMAIN = 1, MODE_SERIAL = 2 };

    void initTypeCombo();
    void resetData();
    void initAreaCombo();
    void selectArea(QStandardItem* item);
    unsigned int currentAreaId() const;
    QString defaultName() const;
    bool hasQluDevice() const;
    void selectType(unsigned int type);
    // Copies the form into the page state; false after showing the first failure.
    bool checkInputData();
    bool checkDuplicates();
    void convertDataToStruct();
    void addDevice();
    void setDevDefaultStream(unsigned int deviceId, int stream);
    static unsigned char defaultRightFlag();
    bool isAutoReport() const;
    void layoutRows();

    // Form.
    QluComboBox* m_pTypeBox;
    QluCheckBox* m_pAutoReport;
    QLabel* m_pNameLabel;
    QluLineEdit* m_pNameEdit;
    QLabel* m_pNameHint;
    QLabel* m_pNumberLabel;
    QluLineEdit* m_pNumberEdit;
    QluComboBox* m_pAddressMode;
    MyIpAddrEdit* m_pIpEdit;
    QluLineEdit* m_pAddressEdit;
    QLabel* m_pTypeLabel;
    QLabel* m_pPortLabel;
    PortLineEdit* m_pPortEdit;
    QLabel* m_pPortHint;
    QLabel* m_pUserLabel;
    QluLineEdit* m_pUserEdit;
    QLabel* m_pUserHint;
    QLabel* m_pPasswordLabel;
    QluLineEdit* m_pPasswordEdit;
    QLabel* m_pPasswordHint;
    QLabel* m_pAreaLabel;
    QluComboBoxTree* m_pAreaBox;
    LinkButton* m_pAddAreaLink;
    QluCheckBox* m_pBandwidth;
    QluPushButton* m_pSearchButton;

    // Page state.
    bool m_bReturnFromArea;
    unsigned int m_dwTypeBeforeArea;
    QList<unsigned int> m_KnownAreas;
    unsigned int m_dwNodeId;
    unsigned int m_dwDeviceType;
    QString m_strName;
    QString m_strAddress;
    unsigned int m_dwPort;
    unsigned int m_dwDeviceNumber;
    QString m_strUser;
    QString m_strPassword;
    int m_nChannelCount;
    int m_nSensorCount;
    int m_nAlarmOutCount;
    int m_nStreamCount;
    unsigned int m_dwAreaId;
    // Guards the counts and the device type while the SDK thread writes them, and the two
    // answer counts.
    mutable CLock m_ReplyLock;
    // Answers still to come from test logins started here, and how many of those belong to
    // given-up logins.
    int m_nAnswersDue;
    int m_nAnswersGivenUp;
    // An answer that came just before its login was given up: its queued result is dropped.
    bool m_bDropQueuedAnswer;
    // The default stream of the device being saved, for its entry once it is stored; -1: none.
    int m_nPendingStream;
    // The widget of the page that had the keyboard when the operator left for the add-area
    // page; it has it again on the way back (null: the first field).
    QPointer<QWidget> m_pFieldBeforeArea;
};
