// The rights of the user selected on the user management page, read-only: the resources with
// rights (devices, areas, channels) and the system rights.
#pragma once

#include <QWidget>

class CLocalNode;
class CheckBoxTreeWidget;
class HeaderLabel;
class VistaTreeWidget;

class UserManagerPaneDlg : public QWidget
{
    Q_OBJECT
public:
    explicit UserManagerPaneDlg(QWidget* parent = nullptr);

    // 0 clears the pane.
    void showUserRight(unsigned int userId);
    void showSrcRight(CLocalNode* node, const unsigned long long& mask);
    void showSystemRight(bool administrator, const unsigned long long& mask);
    static QString GetDeviceType(unsigned int nodeType);
    static QString GetRightText(const unsigned long long& mask);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    HeaderLabel* m_pResourceHeader;
    VistaTreeWidget* m_pResourceTree;
    HeaderLabel* m_pSystemHeader;
    CheckBoxTreeWidget* m_pSystemTree;
    HeaderLabel* m_pMapHeader;
    CheckBoxTreeWidget* m_pMapTree;
};
