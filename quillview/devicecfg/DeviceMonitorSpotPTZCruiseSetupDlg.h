// The PTZ cruises of one channel: routes through the channel's presets, each point with a speed
// and a hold time. Cruises are added and changed in the cruise dialog and deleted; on a
// recorder of device type 2 each change is sent at once as its own document (after an add the
// list is read again from the device), on other devices the list is sent with Save. Preview
// drives the camera through the selected cruise itself while the live picture shows it.
//
// Threads: the page lives on the GUI thread; the preview runs on a CruiseThread that reads
// only its own copy of the points, the atomic running flag and the stop event. Every way out
// of a preview (stop, another cruise, modify, delete, Save, a new reply, reset, destruction)
// sets the event and joins the thread.
#pragma once

#include "devicecfg/CruiseThread.h"
#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

#include "CMyEvent.h"

#include <atomic>
#include <list>
#include <memory>
#include <vector>

class CAppPTZCtrl;
class QTreeWidgetItem;
class QluPushButton;
class VistaTreeWidget;

// One cruise as the page keeps it.
struct _CRUISE_INFO_ {
    int index = 0; // the device's; 0 for one added here and not read back yet
    int pointCount = 0;
    QString name;
    std::list<_CRUISE_PRESET_POINT_> points;
};

class DeviceMonitorSpotPTZCruiseSetupDlg : public DeviceMonitorSpotConfigBaseDlg,
                                           private CruiseThread::Driver
{
    Q_OBJECT
public:
    // The longest cruise name sent, in UTF-8 bytes.
    static const int NAME_BYTES = 32;

    explicit DeviceMonitorSpotPTZCruiseSetupDlg(QWidget* parent);
    ~DeviceMonitorSpotPTZCruiseSetupDlg() override;

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;
    bool IsPreviewing() const { return m_pCruiseThread != nullptr; }
    // The driver of the next previews; the page's own (the PTZ controller, the stop event)
    // when null. Not owned.
    void SetPreviewDriver(CruiseThread::Driver* driver) { m_pDriver = driver ? driver : this; }

protected slots:
    void slot_Enter() override;
    void slot_getCFgInfo(long dwParam, long lParam) override;
    void slot_addCruise();
    void slot_modifyCruise();
    void slot_previewCruise();
    void slot_deleteCruise();
    void slot_itemClicked(QTreeWidgetItem* item, int column);

protected:
    bool InitialParamer() override;
    void ResetParamer() override;
    void SaveEndedWithoutAnswer() override;
    void adjustPosition() override;

private:
    void Go(unsigned int channelNode, int speed, int preset) override;
    bool Wait(CMyEvent& stopEvent, unsigned int ms) override;

    void Save();
    // The values the user changed, without the channel's presets: a cruise save carries none.
    bool ApplyEdits(XML_DEVICE_INFO::CXmlParse& fresh, QString& refusal) override;
    // The cruises as the page holds them, into m_XmlParse.
    void WriteCruises();
    QString QueryRequest(bool requireField) const;
    _CRUISE_INFO_* RowCruise(const QTreeWidgetItem* item) const;
    _CRUISE_INFO_* SelectedCruise() const;
    void AddRow(_CRUISE_INFO_* cruise);
    void ClearCruises();
    void SetButtonsEnabled(bool enabled);
    // Runs the cruise dialog on the cruise's values; false when it was not accepted.
    bool EditCruise(const QString& title, _CRUISE_INFO_& cruise, bool nameReadOnly);
    void StartPreview(_CRUISE_INFO_* cruise);
    void StopPreview();
    void SendNow(const QString& document);
    QString CreateDocument(const _CRUISE_INFO_& cruise) const;
    QString ChangeDocument(const _CRUISE_INFO_& cruise) const;
    QString DeleteDocument(int index, const QString& name) const;

    CAppPTZCtrl* m_pPTZCtrl;
    VistaTreeWidget* m_pList;
    QluPushButton* m_pAdd;
    QluPushButton* m_pModify;
    QluPushButton* m_pPreview;
    QluPushButton* m_pDelete;

    XML_DEVICE_INFO::_CRUISE_CONFIG_ m_Config;
    std::vector<std::unique_ptr<_CRUISE_INFO_>> m_Cruises;
    // An NVR create whose result the page waits for before it reads the list again.
    bool m_bCreatePending;

    std::atomic<bool> m_bRunning;
    _CRUISE_INFO_* m_pPreviewCruise;
    CruiseThread* m_pCruiseThread;
    CMyEvent m_StopEvent;
    CruiseThread::Driver* m_pDriver;
};
