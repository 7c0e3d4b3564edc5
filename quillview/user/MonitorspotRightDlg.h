// The area and channel rights of one user inside the rights editor: the resources the user
// has rights on, buttons to add one (USER::AddResourceBox) and to remove one, and the six
// rights of the selected resource. Every change goes into the editor's working copy at once;
// a resource with every right unticked keeps an entry of 0, which hides rights from above.
#pragma once

#include <QFrame>

class CRights;
class CustomButton;
class RightCheckBoxTreeWidget;
class StretchImage;
class QTreeWidgetItem;
class VistaTreeWidget;

class MonitorspotRightDlg : public QFrame
{
    Q_OBJECT
public:
    explicit MonitorspotRightDlg(QWidget* parent = nullptr);

    void updateShow(CRights* rights, bool isAdministrator);

    void insertItemToList(unsigned int nodeId, unsigned long long const& mask);
    static QString GetRightText(unsigned long long const& mask);

public slots:
    void slot_addResource();
    void slot_removeResource();
    void slot_ChangeItem(QTreeWidgetItem* row);
    void slot_itemChecked(QTreeWidgetItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RebuildRightTree(unsigned long long mask);

    StretchImage* m_pToolStrip;
    CustomButton* m_pAddBtn;
    CustomButton* m_pRemoveBtn;
    VistaTreeWidget* m_pResourceList;
    RightCheckBoxTreeWidget* m_pRightTree;
    CRights* m_pRights;
    bool m_bAdministrator;
    bool m_bLoading;
};
