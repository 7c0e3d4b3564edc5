// What the client itself does on a channel's alarm of one type (motion, video loss): open a
// chosen channel in the alarm preview and sound the alarm audio. The rules live in the trigger
// store and the database, not on the device: the page reads them when it opens and, on save,
// hands the database one pack that deletes the rules that changed and adds the new ones, and
// leaves at once; a database that does not store it says so when it answers. A change
// replaces every rule of its kind the channel holds, not only the first.
#pragma once

#include "DeviceMonitorSpotConfigBaseDlg.h"

#include "AlarmTriggerDefine.h"

#include <QPoint>

class QLabel;
class QluCheckBox;
class QluLabel;
class QluPushButton;

class DeviceMonitorSpotLocalLinkageDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    // The texts and places that tell the pages of the two alarm types apart.
    struct Layout {
        const char* title;
        const char* childTitle;
        QPoint heading;     // top left of the section title
        int headingHeight;
        int ruleY;          // the rule right of the title
        QPoint audio;
        QPoint bigScreen;   // the chooser button; the channel label follows it
        QPoint ok;
        QPoint cancel;
    };

    DeviceMonitorSpotLocalLinkageDlg(QWidget* parent, ULMO_ALARM_TYPE alarmType, const Layout& layout);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

    // Fills the pack with the changes of a save: every stored rule of a changed kind deleted,
    // then the chosen one added. True when anything was added to the pack.
    static bool FillRules(CConfigPack& pack, unsigned int channel, ULMO_ALARM_TYPE alarmType,
                          unsigned int storedPreview, unsigned int chosenPreview, bool storedAudio,
                          bool audio);
    // The target of the channel's first rule of that kind, 0 when there is none.
    static unsigned int FirstTarget(unsigned int channel, ULMO_ALARM_TYPE alarmType,
                                    ZORM_DEFINE::ALARM_TRIGGER_TYPE kind, bool* found = nullptr);

    // What tests look at.
    unsigned int ChosenPreview() const { return m_dwChosenPreview; }
    void SetChosenPreview(unsigned int node);
    QWidget* Body() const { return m_pBodyWidget; }

public slots:
    void slot_bigPageClicked();

protected slots:
    void slot_Enter() override;

protected:
    void ResetParamer() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();
    void SetCurTriggerInfo(unsigned int nodeId);

    const ULMO_ALARM_TYPE m_AlarmType;
    const Layout m_Layout;
    QluLabel* m_pHeading;
    QLabel* m_pRule;
    QluCheckBox* m_pAudio;
    QluPushButton* m_pBigScreen;
    QluLabel* m_pCurrent;
    unsigned int m_dwChosenPreview;
    unsigned int m_dwStoredPreview;
    bool m_bStoredAudio;
};
