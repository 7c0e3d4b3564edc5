// The list page of dwell schemes or of channel groups: a top-level row per entry (its name and
// " (N)", N counting every member id it holds, the id under Qt::UserRole) with a child row per
// member that still exists, and buttons to create, change and delete. The change and delete
// buttons act on a selected top-level row only. The list is rebuilt each time the page shows,
// so it reflects what a create, change or delete page did before returning here.
#pragma once

#include "CDwellStore.h"
#include "funcpage/ModifyBodyViewBase.h"

class CustomButton;
class QFrame;
class QTreeWidgetItem;
class StretchImage;
class VistaTreeWidget;

class DwellListPage : public ModifyBodyViewBase
{
    Q_OBJECT
public:
    struct Texts
    {
        int type;
        const char* panel;
        const char* title;
        const char* subtitle;
        const char* createText;
        const char* createIcon;
        const char* column0;
        int width0;
        const char* column1;
        int width1;
        unsigned int createCmd;
        unsigned int changeCmd;
        unsigned int deleteCmd;
    };

    DwellListPage(const Texts& texts, QWidget* parent);

    void reloadData();

public slots:
    void slot_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_create();
    void slot_change();
    void slot_delete();

protected:
    // Adds the child rows of the entry's members that exist.
    virtual void AddMemberRows(QTreeWidgetItem* row, const CDwellStore::Item& item) = 0;
    static QTreeWidgetItem* AddChildRow(QTreeWidgetItem* row, const QString& text0,
                                        const QString& text1);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The id of the selected top-level row; 0 without one.
    unsigned int SelectedId() const;

    const Texts m_Texts;
    QFrame* m_pFrame;
    StretchImage* m_pStrip;
    CustomButton* m_pCreateBtn;
    CustomButton* m_pChangeBtn;
    CustomButton* m_pDeleteBtn;
    VistaTreeWidget* m_pList;
};
