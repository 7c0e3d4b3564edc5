// The device rights of one user inside the rights editor: every device of the node tree with
// the rights given to the device itself, and the talkback, device log and (for an
// administrator) device configuration boxes of the selected device. Every tick goes into the
// editor's working copy at once; unticking the last right removes the device's entry.
#pragma once

#include <QWidget>

class CLocalNode;
class CRights;
class CheckBoxTreeWidget;
class QTreeWidgetItem;
class VistaTreeWidget;

class DeviceRightSetDlg : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceRightSetDlg(QWidget* parent = nullptr);

    void updateShow(CRights* rights, bool isAdministrator);

    void insertItemToList(CLocalNode* device, unsigned long long const& mask);
    static QString GetDeviceType(unsigned int type);
    static QString GetRightText(unsigned long long const& mask);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_itemChecked(QTreeWidgetItem* item);

private:
    VistaTreeWidget* m_pDeviceList;
    CheckBoxTreeWidget* m_pRightTree;
    CRights* m_pRights;
    // While the boxes show the selected device's rights, their changes are not ticks.
    bool m_bLoading;
};
