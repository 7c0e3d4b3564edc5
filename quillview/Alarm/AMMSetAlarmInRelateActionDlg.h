// The page that sets what a sensor's alarm sets off: the alarm sound and the channels (at most
// PREVIEW_LIMIT) that pop up in the alarm preview. The record channels (at most RECORD_LIMIT)
// are loaded and saved the same way but kept hidden, so the sensor's record rules pass through
// a save unchanged. Save stores the difference against the rules as loaded: creations and
// deletions of rules (alarm type 2) in one pack; nothing changed leaves the page as Cancel.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include <QList>

#include <set>
#include <vector>

class CustomButton;
class QTreeWidgetItem;
class QluCheckBox;
class QluLabel;
class VistaTreeWidget;

class AMMSetAlarmInRelateActionDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    enum { PREVIEW_LIMIT = 4, RECORD_LIMIT = 16 };
    enum { KIND_RECORD = 1, KIND_PREVIEW = 2, KIND_SOUND = 3 };

    // One rule to create or delete: trigger kind and trigger node (0 for the sound).
    struct RuleChange
    {
        bool create;
        unsigned int kind;
        unsigned int channel;
        bool operator==(const RuleChange& other) const
        {
            return create == other.create && kind == other.kind && channel == other.channel;
        }
    };
    // The rule changes that turn the loaded state into the page's: the sound first, then the
    // preview list (creations in list order, then deletions ascending), then the record list.
    static std::vector<RuleChange> RuleChanges(bool storedSound, bool sound,
                                               const std::set<unsigned int>& storedPreview,
                                               const QList<unsigned int>& preview,
                                               const std::set<unsigned int>& storedRecord,
                                               const QList<unsigned int>& record);

    explicit AMMSetAlarmInRelateActionDlg(QWidget* parent);

    bool SetExeParam(unsigned int sensorId, _tagFunc_Page_Jump_Param param) override;

    QluCheckBox* soundBox() const { return m_pSoundBox; }
    VistaTreeWidget* previewList() const { return m_pLiveList; }
    VistaTreeWidget* recordList() const { return m_pRecordList; }

public slots:
    void OnBnClickedBtnAddLiveChannal();
    void OnBnClickedBtnAddRecChannal();
    void slot_removeLiveMonitorSpot();
    void slot_removeVideoMonitorSpot();
    void slot_enableRemoveLiveMonitorSpot(QTreeWidgetItem* item);
    void slot_enableRemoveVideoMonitorSpot(QTreeWidgetItem* item);

protected slots:
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Asks the operator for channels to add (kind 0 preview, 1 record) beside those listed;
    // false when nothing was confirmed. A test replaces the dialog here.
    virtual bool ChooseChannels(int kind, std::set<unsigned int>& listed, std::set<unsigned int>& picked);

private:
    bool GetAlarmTriggerInfo(unsigned int sensorId);
    void AddChannels(int kind, VistaTreeWidget* list, CustomButton* addButton, int limit);
    void RemoveCurrent(VistaTreeWidget* list, CustomButton* addButton, CustomButton* removeButton);
    static void FillList(VistaTreeWidget* list, const std::set<unsigned int>& channels);

    unsigned int m_dwSensorID;
    std::set<unsigned int> m_StoredPreview;
    std::set<unsigned int> m_StoredRecord;
    bool m_bStoredSound;

    QluCheckBox* m_pSoundBox;
    QluLabel* m_pLiveHeading;
    QWidget* m_pLiveLine;
    QWidget* m_pLiveBar;
    CustomButton* m_pAddLiveBtn;
    CustomButton* m_pRemoveLiveBtn;
    VistaTreeWidget* m_pLiveList;
    QluLabel* m_pRecordHeading;
    QWidget* m_pRecordLine;
    QWidget* m_pRecordBar;
    CustomButton* m_pAddRecordBtn;
    CustomButton* m_pRemoveRecordBtn;
    VistaTreeWidget* m_pRecordList;
};
