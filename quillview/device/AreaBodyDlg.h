// The page from which the operator organises areas and the channels in them: the area and
// channel tree, a tool bar of five actions and, while a channel the operator may configure is
// selected, the channel function pane. The page changes no data: each action checks what it
// can and opens another page by command id with a node id; the tree follows the stored
// change through the node manager's notices.
//
// Two states: the area state (an area or nothing selected; also after hiding) and the channel
// state (a configurable channel selected: the delete button takes a channel out of its area,
// the change-area button is enabled and the pane shows the channel).
#pragma once

#include "funcpage/ModifyBodyViewBase.h"

#include <QString>

class AreaChannelTree;
class CustomButton;
class MonitorSpotFuncItemWnd;
class QFrame;
class QTreeWidgetItem;
class QluScrollArea;
class StretchImage;

class AreaBodyDlg : public ModifyBodyViewBase
{
    Q_OBJECT
public:
    explicit AreaBodyDlg(QWidget* parent);

    // A non-zero node becomes the node selected when the page shows.
    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;

    AreaChannelTree* tree() const { return m_pTree; }
    MonitorSpotFuncItemWnd* pane() const { return m_pFuncItemWnd; }
    unsigned int selectedNodeID() const { return m_dwSelectNodeID; }

public slots:
    void slot_ChannelSelect(QTreeWidgetItem* item);
    void OnBnClickedBtnAdd();
    void OnBnClickedBtnModify();
    void OnBnClickedBtnDelete();
    void OnBnClickedBtnMonitorSpotAdd();
    void OnBnClickedBtnChangeAreaOfSpot();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void EnterAreaState();
    void EnterChannelState(unsigned int channelID);
    // Opens the page when this page's own command is registered.
    static void OpenIfRegistered(unsigned int cmdId, unsigned int nodeId);
    static void Open(unsigned int cmdId, unsigned int nodeId);

    QString m_strPrompt;
    unsigned int m_dwSelectNodeID;
    QFrame* m_pFrame;
    StretchImage* m_pToolBar;
    CustomButton* m_pAddBtn;
    CustomButton* m_pRenameBtn;
    CustomButton* m_pDeleteBtn;
    CustomButton* m_pSpotsBtn;
    CustomButton* m_pChangeAreaBtn;
    AreaChannelTree* m_pTree;
    QluScrollArea* m_pScrollArea;
    MonitorSpotFuncItemWnd* m_pFuncItemWnd;
};
