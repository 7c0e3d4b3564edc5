#include "LivePaneStreamEvents.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CLiveProgramServices.h"
#include "CLivePreviewOPCtrl.h"
#include "CNodeStreamHelper.h"
#include "CPlayerManager.h"
#include "CVideoDisplayWndManager.h"
#include "LivePaneLayout.h"
#include "PTZCtrlDlg.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/UiText.h"

#include <list>

using UiText::Text;

namespace {

const unsigned int kErrorStreamRefused = 0x20000021;
// The audio device manager gave the sound to another owner.
const unsigned int kSoundTaken = 4096;

} // namespace

LivePaneStreamEvents::LivePaneStreamEvents(Vyre_LiveVideoDisplayAndFuncUI& pane,
                                           LivePaneLayout& layout)
    : m_Pane(pane), m_Layout(layout)
{
}

void LivePaneStreamEvents::StreamEvent(const MV_INTERACTION_DEF::event_notify_param& event)
{
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    const unsigned int task = static_cast<unsigned int>(event.ullParam1);
    const unsigned int error = static_cast<unsigned int>(event.ullParam2);
    const unsigned int node = static_cast<unsigned int>(event.ullParam3);
    const int type = static_cast<int>(event.ullParam4);
    const bool audio = type == CLiveVideoOPCtrl::AUDIO_STREAM_TYPE;
    std::list<int> cells;
    {
        CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl);
        while (it.HasNext()) {
            const unsigned int pos = it.GetNext();
            unsigned int id = 0;
            const bool found = audio ? it.GetTaskAudioStreamID(pos, id) : it.GetTaskStreamID(id);
            if (found && id == task)
                cells.push_back(it.GetIndex(pos));
        }
    }
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    PTZCtrlDlg* ptz = m_Pane.PTZPanel();
    switch (event.dwEvent) {
    case CAppLiveAndTalkbackStreamCtrl::EVENT_REQUEST_SENT:
        if (!audio)
            for (int cell : cells)
                ctrl->SetStateText(cell, Text("IDCS_REQUIRING_VIDEO"));
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_OPENED:
        if (audio) {
            for (int cell : cells)
                ctrl->SetStateImage(cell, 1, 1);
            m_Layout.UpdateAudioUnderCursor();
        } else {
            for (int cell : cells) {
                ctrl->SetStateText(cell, QString());
                ctrl->RestoreAudioByFlag();
            }
        }
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_OPEN_FAILED:
        if (audio) {
            for (int cell : cells) {
                ctrl->CloseAudio(cell);
                AlertMessageBox::message(Text("IDCS_OPEN_AUDIO_FAIL") +
                                         CLiveProgramServices::Instance()->GetErrorCodeString(error));
            }
            m_Layout.UpdateAudioUnderCursor();
        } else {
            for (int cell : cells) {
                int next = type;
                if (error == kErrorStreamRefused && node != 0)
                    next = CNodeStreamHelper::GetNextStreamType(type);
                if (next != type) {
                    ctrl->ChangeCHStream(cell, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(next));
                } else {
                    const QString text = CLiveProgramServices::Instance()->GetErrorCodeString(error);
                    ctrl->SetStateText(cell, text);
                    AlertMessageBox::message(Text("IDCS_OPEN_VIDEO_FAIL") + text);
                }
            }
        }
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_CLOSED:
        if (audio) {
            m_Layout.UpdateAudioUnderCursor();
        } else {
            CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(grid->GetCurSel()));
            if (it.HasNext() && (it.GetNext(), !it.IsHasImage()) && ptz->isVisible())
                ptz->hide();
        }
        break;
    case CAppLiveAndTalkbackStreamCtrl::EVENT_BROKEN:
        if (!audio) {
            for (int cell : cells) {
                if (cell == grid->GetCurSel() && ptz->isVisible())
                    ptz->hide();
                const QString text = CLiveProgramServices::Instance()->GetErrorCodeString(error);
                ctrl->SetStateText(cell, text);
                AlertMessageBox::message(Text("IDCS_VIDEO_ABNORMAL_TERMINATION") + text);
            }
        }
        break;
    default:
        break;
    }
}

void LivePaneStreamEvents::DeviceEvent(const MV_INTERACTION_DEF::event_notify_param& event)
{
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    if (event.dwEvent == CVideoDisplayWndManager::EVENT_CELL_SIZE) {
        const int player = static_cast<int>(
            ctrl->GetVideoDisplayWndManager()->GetItemData(static_cast<int>(event.ullParam1)));
        if (player > 0)
            CPlayerManager::GetInstance()->ResizeDisplayWndArea(
                player, static_cast<int>(event.ullParam2), static_cast<int>(event.ullParam3));
    } else if (event.dwEvent == kSoundTaken) {
        const unsigned int stream = static_cast<unsigned int>(event.ullParam1);
        std::list<int> cells;
        CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl);
        while (it.HasNext()) {
            const unsigned int pos = it.GetNext();
            unsigned int id = 0;
            if (it.GetTaskAudioStreamID(pos, id) && id == stream)
                cells.push_back(it.GetIndex(pos));
        }
        for (int cell : cells)
            ctrl->CloseAudio(cell);
    }
}
