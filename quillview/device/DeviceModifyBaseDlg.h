// What the pages that change one stored value of a device share: the device's node id from the
// jump, a form of label / field / hint rows in the add-device page's columns, and, where the
// login data changed, the drop of the device's transport connection once both stores have
// answered that they hold the change (the device SDK then logs in again with the stored values);
// a failed save drops nothing. A page saves through Commit. GUI thread.
#pragma once

#include "funcpage/TitleLineViewBase.h"
#include "widgets/FormRow.h"

class CLocalNode;

class DeviceModifyBaseDlg : public TitleLineViewBase
{
    Q_OBJECT
public:
    explicit DeviceModifyBaseDlg(QWidget* parent);

    // Keeps the page group and the node id; then the page loads its values (LoadDevice).
    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;

protected:
    // Called by SetExeParam with the device's node (never null); the page fills its form.
    virtual void LoadDevice(CLocalNode* device) = 0;

    // The device of the page, null when the id names no device (any more).
    bool HasDevice() const;
    void Refuse(const char* textId, const QString& arg = QString());
    // After a Commit that started a save: the device's connection goes once the save has stored.
    void DropConnectionOnceStored();
    void OpenCommandPage();
    // A row of the form: label (FormRow::Label), field and hint (FormRow::Hint), any may be
    // null; with sameRow the widgets share the place of the row before (one of them shown).
    void AddRow(QWidget* label, QWidget* field, QWidget* hint = nullptr, bool sameRow = false);

    void resizeEvent(QResizeEvent* event) override;

    unsigned int m_dwNodeId;

private:
    // The save's answer (queued from the stores' threads): the pending drop, when it stored.
    void OnSaveAnswered(unsigned long save, long stored);

    struct Row {
        FormRow parts;
        bool sameRow;
    };
    QList<Row> m_Rows;
    // The device whose connection goes once the save in progress has stored; 0 for none.
    unsigned int m_dwDropNodeId;
};
