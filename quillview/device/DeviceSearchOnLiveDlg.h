// The modal LAN search of the add-device page: lists the devices that answer the multicast
// search, keeps the list current as they appear, change and go, and hands out the one the
// operator picks (GetCurDevInfo after exec() returned 1). A search that has found nothing
// after the answer wait says so over the empty list, until a device answers.
//
// The dialog drives the search library for its whole life (SONDE_Initial and the search in the
// constructor, stop and quit in the destructor), so at most one exists at a time. Notices come
// on the library's search thread; each is copied into a record and queued to the GUI thread by
// value, stamped with the search run it belongs to, so a refresh never sees notices of the run
// before it.
#pragma once

#include "DeviceOnliveInfo.h"
#include "widgets/CustomDialog.h"

#include <QTimer>

#include <atomic>

class QLabel;
class QTreeWidgetItem;
class QluCheckBox;
class QluLineEdit;
class QluPushButton;
class VistaTreeWidget;

class DeviceSearchOnLiveDlg : public CustomDialog
{
    Q_OBJECT
public:
    // How long a search runs before an empty list says that no device answered.
    static constexpr int DEFAULT_ANSWER_WAIT_MS = 5000;

    explicit DeviceSearchOnLiveDlg(QWidget* parent = nullptr);
    // For tests: the answer wait of the searches that start afterwards.
    static void SetAnswerWait(int ms) { s_nAnswerWaitMs = ms; }
    ~DeviceSearchOnLiveDlg() override;

    // The chosen device; always true.
    bool GetCurDevInfo(_DEVICE_ONLIVE_INFO_& info) const;

    // The search library's callback (search thread): copies the notice and queues it.
    static void SearchOnliveDeviceProc(char* mac, char* ip, char* mask, char* gateway, char* dns1,
                                       char* dns2, unsigned int nodeType, unsigned int port,
                                       char* version, int status, char* name);

    // The row's record (item data of the user role, column 0).
    static _DEVICE_ONLIVE_INFO_ itemRecord(const QTreeWidgetItem* item);

signals:
    void sig_recvOnlineDeviceInfo(_DEVICE_ONLIVE_INFO_ info, int status, unsigned int run);

public slots:
    void slot_Enter();
    void slot_Cancel();
    void slot_recvOnlineDeviceInfo(_DEVICE_ONLIVE_INFO_ info, int status, unsigned int run);
    void slot_currentItemChanged(QTreeWidgetItem* current);
    void slot_itemDoubleClicked(QTreeWidgetItem* item);
    void slot_displayAddDevice(bool checked);
    void slot_refreshDevice();
    void slot_sortColumn(int column);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // True when a configured device has this address (exactly) and port.
    static bool ExistedDevice(const QString& ip, unsigned int port);
    static bool IsListedType(unsigned int nodeType);
    static QString TypeText(unsigned int nodeType);
    QTreeWidgetItem* FindRow(const QString& mac) const;
    void ShowRecord(const QTreeWidgetItem* item);
    void Choose();
    // The search (re)starts: the notice goes until the wait has passed with an empty list.
    void StartAnswerWait();
    void ShowNoAnswerWhenEmpty();

    VistaTreeWidget* m_pList;
    QluCheckBox* m_pShowAdded;
    QLabel* m_pDeviceHeading;
    QLabel* m_pNetHeading;
    QLabel* m_pCaptions[6];
    QluLineEdit* m_pValues[6];
    QluPushButton* m_pRefresh;
    QluPushButton* m_pOk;
    QluPushButton* m_pQuit;
    QLabel* m_pNoAnswer;
    QTimer m_AnswerWait;
    static std::atomic<int> s_nAnswerWaitMs;

    _DEVICE_ONLIVE_INFO_ m_CurDevInfo;
    // The current order is its inverse: Qt::SortOrder(!m_bSortFlag).
    unsigned char m_bSortFlag = 1;

    static std::atomic<DeviceSearchOnLiveDlg*> m_pInstance;
    // Run of the search the callback stamps its notices with; raised at every restart.
    static std::atomic<unsigned int> m_nSearchRun;
};
