// The device list: every device of the node tree with its type, counts, address, port and
// device number, and the buttons that open the add, change and delete pages. The list is
// rebuilt from one device snapshot at every show; the selection (kept as node ids) survives
// rebuilds, and the rows' check boxes mirror it.
//
// While the page exists it follows two sources for the rows of devices that report themselves
// (port 0): the transport's connection notices (the peer address they connect from) and the
// node manager's modification notices (their counts). Both arrive on other threads and reach
// the rows through queued signals carrying copied values.
#pragma once

#include "funcpage/ModifyBodyViewBase.h"

#include "CConnectStateObserver.h"
#include "CUpdateOperator.h"

#include <QList>

class CustomButton;
class QFrame;
class QTreeWidgetItem;
class QluCheckBox;
class StretchImage;
class VistaTreeWidget;

class DeviceBodyDlg : public ModifyBodyViewBase, public CConnectStateObserver, public CUpdateOperator
{
    Q_OBJECT
public:
    enum Column {
        COL_NAME, COL_TYPE, COL_CHANNELS, COL_ALARM_IN, COL_ALARM_OUT, COL_ADDRESS, COL_PORT,
        COL_NUMBER, COLUMN_COUNT
    };

    explicit DeviceBodyDlg(QWidget* parent);
    ~DeviceBodyDlg() override;

    // Transport thread.
    void UpdateState(signed char flag, unsigned int nodeType, unsigned int nodeId,
                     signed char state) override;
    // Node manager's thread, with its locks held.
    using CUpdateOperator::ModifyItem;
    void ModifyItem(const CLocalNode* oldNode, const CLocalNode* newNode,
                    CConfigPack& pack) override;

    QTreeWidgetItem* GetTreeItemByItemData(const unsigned int& nodeId) const;
    const QList<unsigned int>& selectedIds() const { return m_SelectedIds; }

signals:
    void sig_UpdateConnectState(unsigned long nodeId, bool connected);
    void sig_UpdateCounts(unsigned long nodeId, unsigned int channels, unsigned int alarmIns,
                          unsigned int alarmOuts);

public slots:
    void slot_createDevice();
    void slot_changeDevice();
    void slot_deleteDevice();
    void slot_itemDoubleClicked(QTreeWidgetItem* item);
    void slot_itemChanged(QTreeWidgetItem* item, int column);
    void slot_temSelectionChanged();
    void slot_changeHeaderCheckBoxState(bool checked);
    void slot_UpdateConnectState(unsigned long nodeId, bool connected);
    void slot_UpdateCounts(unsigned long nodeId, unsigned int channels, unsigned int alarmIns,
                           unsigned int alarmOuts);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initWidget();
    void initDeviceListCtrl();
    static QString TypeText(unsigned int nodeType);
    // "<peer address>(<reported>)" of a device that reports itself; null when it has no
    // connection whose address may be shown.
    static QString PeerText(unsigned int nodeId, bool requireState);

    CustomButton* m_pCreateBtn;
    CustomButton* m_pChangeBtn;
    CustomButton* m_pDeleteBtn;
    StretchImage* m_pToolBar;
    QFrame* m_pBorder;
    VistaTreeWidget* m_pDeviceList;
    QluCheckBox* m_pHeaderCheckBox;
    QList<unsigned int> m_SelectedIds;
};
