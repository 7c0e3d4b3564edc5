// The log a device keeps, searched by log group for a period of at most one week and shown 64
// rows a page. A Corvale recorder is asked with its "queryLog" request, every other device
// through the SDK's log search; both answer with 92-byte records.
#pragma once

#include "CDeviceLogRecords.h"
#include "DeviceBaseDlg.h"

#include <list>

class LogBoard;
class QluDateTimeEdit;
class QluLabel;
class QluPushButton;
class VistaTreeWidget;

class DeviceViewLogDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceViewLogDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;
    using DeviceBaseDlg::Update;
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    // The Corvale request for the groups of a type mask and a period.
    static QString LogRequest(quint32 mask, quint32 start, quint32 end, const QString& localeName);

    // What tests look at.
    const std::list<DeviceLogRecord>& Records() const { return m_Records; }
    int CurrentPage() const { return m_nCurPage; }

public slots:
    void slot_getLogInfo();
    void slot_firstPage();
    void slot_previewPage();
    void slot_nextPage();
    void slot_lastPage();

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();
    void showOnePage();
    void checkButtonState();
    void ResetCtrlContext();
    int PageCount() const;

    std::list<DeviceLogRecord> m_Records;
    quint32 m_dwTypeMask;
    int m_nCurPage;
    LogBoard* m_pTypeBoard;
    QluLabel* m_pStartLabel;
    QluLabel* m_pEndLabel;
    QluDateTimeEdit* m_pStartTime;
    QluDateTimeEdit* m_pEndTime;
    VistaTreeWidget* m_pTable;
    QluPushButton* m_pFirst;
    QluPushButton* m_pNext;
    QluPushButton* m_pPrevious;
    QluPushButton* m_pLast;
    QluLabel* m_pPageLabel;
};
