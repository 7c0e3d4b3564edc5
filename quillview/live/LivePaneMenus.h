// The context menu of a live pane's cells and what its entries do: snapshot, talkback, PTZ
// panel, stream choice, camera configuration, sound on or off, and closing the preview, each
// offered as the channel and its device support it; also the cell tool bar's sound button and
// the zoom entries. Talkback and PTZ check the logged-in user's rights first and say why not.
// The actions belong to the pane and trigger its slots, which come here. GUI thread.
#pragma once

class QAction;
class QContextMenuEvent;
class QMenu;
class Vyre_LiveVideoDisplayAndFuncUI;

class LivePaneMenus
{
public:
    explicit LivePaneMenus(Vyre_LiveVideoDisplayAndFuncUI& pane);

    // Selects the cell under the event and runs its menu.
    void ContextMenu(QContextMenuEvent* event);

    void ClosePreview();
    void CameraConfig();
    void ExitFullScreen();
    void OpenAudio();
    void CloseAudio();
    void SetAudio(bool on);
    void ZoomOut();
    void DisplayWithWindowSize();
    // The stream entry's type is its data.
    void ChangeStream(QAction* entry);
    void PTZCtrl();
    // Talkback to the device of the selected cell's channel.
    void TalkBack();
    void TalkBack(unsigned int nodeId);

private:
    QAction* Action(const char* textId, void (Vyre_LiveVideoDisplayAndFuncUI::*slot)());
    void AddStreamEntries(QMenu* menu, unsigned int channel, int currentType);
    // The selected cell's channel, and whether the logged-in user holds the right on it.
    bool CheckCurSelChannelRight(unsigned long long mask, unsigned int& channel);

    Vyre_LiveVideoDisplayAndFuncUI& m_Pane;
    QAction* m_pSnapAction;
    QAction* m_pClosePreviewAction;
    QAction* m_pCameraConfigAction;
    QAction* m_pTalkbackAction;
    QAction* m_pPTZAction;
    QAction* m_pCloseAudioAction;
    QAction* m_pOpenAudioAction;
};
