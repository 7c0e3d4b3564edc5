// The PTZ presets of one channel: the channel's live picture, a PTZ pad, and either the fixed
// preset set the device reports (names and positions change, the count does not) or a list of
// presets that are added and deleted up to the device's maximum. Going to a preset and storing
// a position act at once; on a recorder of device type 2 every add, rename and delete is sent
// at once as its own document, on other devices the list is sent with Save. A preset that a
// cruise visits cannot be deleted.
//
// Every row keeps its preset index (Qt::UserRole of column 0): the number the device stores
// the position under, the one add chose and a cruise's points name, so going to a row reaches
// the position the row shows even after rows before it were deleted.
//
// GUI thread only.
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

#include <QMap>

#include <set>

class CAppPTZCtrl;
class PTZConfigManageWnd;
class QTreeWidgetItem;
class QluCheckBox;
class QluLabel;
class QluLineEdit;
class QluPushButton;
class VistaTreeWidget;

class DeviceMonitorSpotPTZPresetSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    enum { LAYOUT_NONE = 0, LAYOUT_FIXED = 2, LAYOUT_VARIABLE = 3 };
    // The longest name of a variable list, in UTF-8 bytes.
    static const int VARIABLE_NAME_BYTES = 32;

    explicit DeviceMonitorSpotPTZPresetSetupDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;
    int LayoutMode() const { return m_nLayoutMode; }

protected slots:
    void slot_Enter() override;
    void slot_getCFgInfo(long dwParam, long lParam) override;
    void slot_changeTreeItemText();
    void slot_savePosition();
    void slot_addPreset();
    void slot_changePresetName();
    void slot_deletePreset();
    void slot_variablePresetCurrentitemClicked(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_changeHeaderCheckBoxState(bool on);
    void slot_changeTreeItem(QTreeWidgetItem* current);
    void slot_fixedPresetItemChanged(QTreeWidgetItem* item, int column);
    void slot_fixedPresetDoubleClicked(QTreeWidgetItem* item, int column);

protected:
    bool InitialParamer() override;
    void ResetParamer() override;
    void SaveEndedWithoutAnswer() override;
    void adjustPosition() override;

private:
    QString SetRequestParamer() const;
    void initFixedPresetInfo();
    void initVariablePresetInfo();
    void ApplyNameReadOnly();
    // Writes the rows of the current layout into the loaded reply and sends it.
    void Save();
    void WritePresets();
    // The NVR document that deletes one preset.
    QString DeleteDocument(int presetIndex, const QString& name) const;
    // Sends the rename of the next fixed row renamed on an NVR (it stays to be sent until the
    // device has stored it); false when none is left.
    bool SendNextRename();
    int NameColumn() const;
    int Speed() const;
    static int RowPreset(const QTreeWidgetItem* item);
    void AppendVariableRow(int presetIndex, const QString& name);
    void EnableVariableButtons();

    CAppPTZCtrl* m_pPTZCtrl;
    PTZConfigManageWnd* m_pPad;
    VistaTreeWidget* m_pFixedList;
    QluCheckBox* m_pHeaderBox;
    QluLabel* m_pNewNameLabel;
    QluLineEdit* m_pNameEdit;
    QluPushButton* m_pApplyName;
    QluPushButton* m_pSavePosition;
    VistaTreeWidget* m_pVariableList;
    QluPushButton* m_pAdd;
    QluPushButton* m_pRename;
    QluPushButton* m_pDelete;

    int m_nLayoutMode;
    int m_nMaxCount;
    int m_nNameLimit;
    bool m_bNameReadOnly;
    std::set<int> m_UsedPresets;
    // Preset index -> row number of the variable list: the indexes in use.
    QMap<int, int> m_IndexMap;
    // Fixed rows renamed on an NVR, by preset index, that the device has not stored yet.
    std::set<int> m_RenamedFixed;
    bool m_bSendingRenames;
    int m_nRenameSent; // the preset of the rename sent last
};
