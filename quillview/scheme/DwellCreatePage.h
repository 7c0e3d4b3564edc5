// Creates a dwell scheme or a channel group: a name (trimmed, refused when empty, cut to 60
// UTF-8 bytes, unique within its kind), a dwell time and the members checked in a tree. OK
// takes one new id from libTessel, writes the entry and one relation per checked member in
// tree order, and returns to the previous page of the group. A refused OK changes nothing and
// asks for no id.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include <QList>

class CheckBoxTreeWidget;
class DwellTimeBox;
class QLabel;
class QTreeWidgetItem;
class QluLineEdit;

class DwellCreatePage : public TitleLineViewBase
{
    Q_OBJECT
public:
    DwellCreatePage(int type, const char* title, const char* subtitle, const char* nameLabel,
                    QWidget* parent);

    // Rebuilds the member tree (nothing checked).
    virtual void reloadData() = 0;

protected slots:
    void slot_Enter() override;

protected:
    // The member id an entry of m_MemberItems stands for.
    virtual unsigned int MemberId(const QTreeWidgetItem* item) const = 0;
    // Empties the name, gives it the focus and rebuilds the tree.
    void Reset();
    void resizeEvent(QResizeEvent* event) override;

    CheckBoxTreeWidget* m_pTree;
    // Entries that can become members (never a root or an area), in tree order.
    QList<QTreeWidgetItem*> m_MemberItems;

private:
    const int m_nType;
    QLabel* m_pNameLabel;
    QLabel* m_pNameHint;
    QluLineEdit* m_pNameEdit;
    QLabel* m_pDwellLabel;
    DwellTimeBox* m_pDwellBox;
};
