// The dialog in which the operator adds, renames and deletes saved live views. Adding creates
// the view (without showing it) and stores its records; deleting closes it and removes its
// record; renaming changes the name, which is stored with the next saving of the views.
#pragma once

#include "widgets/CustomDialog.h"

class QTreeWidget;
class QluPushButton;

class OrganizeViewDlg : public CustomDialog
{
    Q_OBJECT
public:
    static const int MAX_LIVE_VIEWS = 20;

    explicit OrganizeViewDlg(QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_pList; }
    QluPushButton* addButton() const { return m_pAdd; }
    QluPushButton* renameButton() const { return m_pRename; }
    QluPushButton* deleteButton() const { return m_pDelete; }

private slots:
    void slot_addView();
    void slot_modifyView();
    void slot_deleteView();
    void slot_itemSelectionChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AppendRow(unsigned int viewID, const QString& name);
    void Renumber();

    // A plain tree list in the widget set's check-box tree's place; the skinned list replaces it.
    QTreeWidget* m_pList;
    QluPushButton* m_pAdd;
    QluPushButton* m_pRename;
    QluPushButton* m_pDelete;
    QluPushButton* m_pClose;
    QWidget* m_pSeparator;
};
