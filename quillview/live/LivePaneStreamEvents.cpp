/*
 * Turns the events of stream tasks and of the audio device manager into changes on the cells of a
 * video pane. StreamEvent unpacks the event, asks the controller which cells the task feeds, and
 * updates their state text, sound or PTZ panel by event kind. DeviceEvent passes new cell sizes to
 * the player and closes sounds that went to another owner. Both ask for the controller anew on
 * each call and do nothing while there is none.
 */
#include "LivePaneStreamEvents.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CLiveProgramServices.h"
#include "CLiveVideoOPCtrl.h"
#include "CNodeStreamHelper.h"
#include "CPlayerManager.h"
#include "CVideoDisplayWndManager.h"
#include "PTZCtrlDlg.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/UiText.h"

#include <list>
#include <utility>

using UiText::Text;

namespace {

// The one error of a failed video open that can lead to a retry with another stream type.
const unsigned int kErrorStreamRefused = 0x20000021;
// The audio device manager gave the sound to another owner.
const unsigned int kSoundTaken = 4096;

} // namespace

LivePaneStreamEvents::LivePaneStreamEvents(std::function<CLiveVideoOPCtrl*()> controller,
                                           PTZCtrlDlg* ptz, std::function<void()> audioChanged)
    : m_Controller(std::move(controller)), m_pPTZ(ptz), m_AudioChanged(std::move(audioChanged))
{
}

// The parameters carry, in order, the task, the error code, the node and the stream type. The type
// picks the sound or the picture branch of the same event.
void LivePaneStreamEvents::StreamEvent(const MV_INTERACTION_DEF::event_notify_param& event)
{
    CLiveVideoOPCtrl* ctrl = m_Controller();
    if (!ctrl)
        return;
    const unsigned int task = static_cast<unsigned int>(event.ullParam1);
    const unsigned int error = static_cast<unsigned int>(event.ullParam2);
    const unsigned int node = static_cast<unsigned int>(event.ullParam3);
    const int type = static_cast<int>(event.ullParam4);
    const bool audio = type == CLiveVideoOPCtrl::AUDIO_STREAM_TYPE;
    // The list is a local copy, so the loops below can close a sound or change a stream while they
    // walk it.
    const std::list<int> cells = ctrl->CellsOfTask(task, audio);
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    PTZCtrlDlg* ptz = m_pPTZ;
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
            m_AudioChanged();
        } else {
            for (int cell : cells) {
                // The empty text takes away the "requesting video" text set when the request was
                // sent.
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
            m_AudioChanged();
        } else {
            for (int cell : cells) {
                int next = type;
                // A refused stream is asked for again with the next type, provided the event names
                // a node. When GetNextStreamType returns the same type there is nothing else to
                // try, and the error is shown instead.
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
            m_AudioChanged();
        } else {
            // Looks at the selected cell, not at the cells of the task: the panel goes only when
            // that cell still has its image info but no picture.
            const int selected = grid->GetCurSel();
            CLiveVideoOPCtrl::_Preview_Image_info_ info;
            if (ctrl->GetImageInfo(selected, info) && !ctrl->IsHasImage(selected) && ptz->isVisible())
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
    CLiveVideoOPCtrl* ctrl = m_Controller();
    if (!ctrl)
        return;
    if (event.dwEvent == CVideoDisplayWndManager::EVENT_CELL_SIZE) {
        // The cell's item data is the number of its player; zero or less means there is no player
        // to resize.
        const int player = static_cast<int>(
            ctrl->GetVideoDisplayWndManager()->GetItemData(static_cast<int>(event.ullParam1)));
        if (player > 0)
            CPlayerManager::GetInstance()->ResizeDisplayWndArea(
                player, static_cast<int>(event.ullParam2), static_cast<int>(event.ullParam3));
    } else if (event.dwEvent == kSoundTaken) {
        const unsigned int stream = static_cast<unsigned int>(event.ullParam1);
        for (int cell : ctrl->CellsOfTask(stream, true))
            ctrl->CloseAudio(cell);
    }
}
