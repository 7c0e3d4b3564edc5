// The sensor list page: the areas with the sensors placed in them, and for the selected sensor
// its linkage (the alarm sound, the channels it brings up live). Its four buttons open the
// sensor pages (membership of an area, rename, linkage, area change) for the selected node;
// the page itself changes nothing.
//
// It follows the node tree and the linkage rules while it exists. Node notices (on the thread
// that applies a pack, node manager locked) only append entries to a queue under m_Lock and
// emit a queued signal; slot_UpdateResource applies them on the GUI thread. Rule notices (on
// the thread that hands rules to the trigger store) compare the rule's sensor with the shown
// sensor, which the GUI thread keeps in m_dwShownSensor under m_Lock, and emit a queued
// signal. Lock order: node manager or trigger store locks, then m_Lock; the GUI thread takes
// m_Lock alone and never while touching widgets.
#pragma once

#include "funcpage/ModifyBodyViewBase.h"

#include "CLock.h"
#include "CTrigggerUpdate.h"
#include "CUpdateOperator.h"

#include <QString>

#include <list>

class CheckBoxTreeWidget;
class CustomButton;
class QFrame;
class QTreeWidgetItem;
class QluCheckBox;
class QluLabel;
class StretchImage;
class VistaTreeWidget;

class AMMAlarmInConfigDlg : public ModifyBodyViewBase, public CUpdateOperator, public CTrigggerUpdate
{
    Q_OBJECT
public:
    // One node change waiting for the GUI thread.
    struct _NodeUpdateInfo
    {
        enum { OP_ADD = 0, OP_MODIFY = 1, OP_MOVE = 2, OP_DELETE = 3 };

        unsigned int dwNodeID = 0;
        unsigned int dwParentID = 0;
        QString strName;
        int nOperator = OP_ADD;
        unsigned int dwNodeType = 0;
    };

    static constexpr unsigned int AREA_TYPE = 0x82;
    static constexpr unsigned int CHANNEL_TYPE = 0x81;

    explicit AMMAlarmInConfigDlg(QWidget* parent);
    ~AMMAlarmInConfigDlg() override;

    // A node with a row becomes the current row and is shown; any other id changes nothing.
    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;

    CheckBoxTreeWidget* sensorTree() const { return m_pSensorTree; }
    QluCheckBox* soundBox() const { return m_pSoundBox; }
    VistaTreeWidget* liveList() const { return m_pLiveList; }
    VistaTreeWidget* recordList() const { return m_pRecordList; }
    QluLabel* liveLabel() const { return m_pLiveLabel; }
    // The row of the node in the sensor tree (first in tree order); null when it has none.
    QTreeWidgetItem* FindTreeItem(unsigned int nodeId) const;

    // Node notices.
    using CUpdateOperator::ModifyItem;
    void ModifyItem(const CLocalNode* oldNode, const CLocalNode* newNode, CConfigPack& pack) override;
    void AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;
    void ModifyAreaTree(const CLocalNode* oldParent, const CLocalNode* newParent,
                        const CLocalNode* node, CConfigPack& pack) override;
    void DeleteAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;
    void UpdateCompleted() override;
    void OnAddObserver() override;
    // Rule notices.
    void AddAlarmTrigger(CTriggerNode* rule) override;
    void DelAlarmTrigger(CTriggerNode* rule) override;

signals:
    void sig_UpdateResource(unsigned long, unsigned long);
    void sig_AddTriggerInfo(ulong triggerType, ulong triggerNode);
    void sig_DeleteTriggerInfo(unsigned long triggerType, unsigned long triggerNode);

public slots:
    void slot_UpdateResource(unsigned long, unsigned long);
    void slot_AddTriggerInfo(ulong triggerType, ulong triggerNode);
    void slot_DeleteTriggerInfo(unsigned long triggerType, unsigned long triggerNode);
    void slot_itemSelect(QTreeWidgetItem* item);
    void OnBnClickedBtnAddRemove();
    void OnBnClickedBtnRename();
    void OnBnClickedBtnSetRelate();
    void OnBnClickedBtnChangeSensorArea();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Append(const _NodeUpdateInfo& info);
    bool GetUpdateNodeInfo(_NodeUpdateInfo& info);
    static _NodeUpdateInfo Entry(const CLocalNode* node, unsigned int parent, int operation);
    void AddTreeItem(const _NodeUpdateInfo& info);
    void ModifyTreeItem(const _NodeUpdateInfo& info);
    void ChangeOwnerArea(const _NodeUpdateInfo& info);
    void DeleteTreeItem(const _NodeUpdateInfo& info);
    void initAlarmInInfo(unsigned int sensorId);
    void SetLinkLabels(const QString& fullName);
    void ShowLinkage(bool shown);
    void SetShownSensor(unsigned int sensorId);
    void OpenForCurrent(unsigned int cmdId);

    CLock m_Lock;
    std::list<_NodeUpdateInfo> m_Queue;
    unsigned int m_dwShownSensor;

    QFrame* m_pFrame;
    StretchImage* m_pToolBar;
    CustomButton* m_pAddRemoveBtn;
    CustomButton* m_pRenameBtn;
    CustomButton* m_pRelateBtn;
    CustomButton* m_pChangeAreaBtn;
    CheckBoxTreeWidget* m_pSensorTree;
    QluCheckBox* m_pSoundBox;
    QluLabel* m_pLiveLabel;
    VistaTreeWidget* m_pLiveList;
    QluLabel* m_pRecordLabel;
    VistaTreeWidget* m_pRecordList;
};
