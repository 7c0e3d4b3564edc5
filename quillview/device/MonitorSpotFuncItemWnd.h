// The right-hand pane of the area page for one channel: a live preview in a one-cell surface
// and, below it, one link board per group of channel configuration pages the channel supports.
// A link opens its page for the channel through the page registry (which checks the rights).
//
// Threads: widget work on the GUI thread. Update (the live stream tasks' events) and
// UpdateState (transport connection notices) come on other threads; they only compare the
// node id they name with the pane's (an atomic) and queue slot_OpenChStreamFail.
#pragma once

#include "CConnectStateObserver.h"
#include "Observer.h"
#include "shell/MV_INTERACTION_DEF.h"

#include <QLabel>
#include <QList>
#include <QWidget>

#include <atomic>
#include <memory>

class MonitorSpotLinkBoard;
class QluLabel;

class MonitorSpotFuncItemWnd : public QWidget,
                               public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>,
                               public CConnectStateObserver
{
    Q_OBJECT
public:
    // The one-cell preview: opens a channel into the surface and closes it again; Refresh
    // redraws the last picture. Events is the source of the stream events the pane listens to
    // while the preview is its own (773: an open request failed); null for none.
    class CPreview
    {
    public:
        virtual ~CPreview() {}
        virtual void Open(unsigned int nodeId, QWidget* surface) = 0;
        virtual void Close() = 0;
        virtual void Refresh() = 0;
        virtual CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* Events() { return nullptr; }
    };

    // Paints itself, then has the preview redraw its last picture.
    class CameraLabel : public QLabel
    {
    public:
        CameraLabel(MonitorSpotFuncItemWnd* pane, QWidget* parent);

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        MonitorSpotFuncItemWnd* m_pPane;
    };

    // Event of the live stream tasks: the open request failed.
    static const unsigned int EVENT_OPEN_FAILED = 773;

    explicit MonitorSpotFuncItemWnd(QWidget* parent);
    ~MonitorSpotFuncItemWnd() override;

    // Replaces the preview, which the pane owns; the program gives the live one. Without one
    // the surface stays empty.
    void setPreview(CPreview* preview);
    CPreview* preview() const { return m_pPreview.get(); }
    // Shows the channel (0: none): the preview and the boards are built afresh.
    void setNodeID(unsigned int nodeId);
    unsigned int nodeID() const { return m_dwNodeID.load(); }
    void UpdatePaneItemList();
    const QList<MonitorSpotLinkBoard*>& boards() const { return m_Boards; }
    QWidget* previewSurface() const { return m_pPreviewWnd; }

    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    void UpdateState(signed char flag, unsigned int nodeType, unsigned int nodeId,
                     signed char state) override;

public slots:
    void slot_CMDIDSel(const QString& cmdId);
    void slot_OpenChStreamFail();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ClearBoards();
    void adjustPos();

    QluLabel* m_pPreviewTitle;
    QWidget* m_pPreviewLine;
    CameraLabel* m_pPreviewWnd;
    QluLabel* m_pSettingsTitle;
    QWidget* m_pSettingsLine;
    QList<MonitorSpotLinkBoard*> m_Boards;
    std::atomic<unsigned int> m_dwNodeID;
    std::unique_ptr<CPreview> m_pPreview;
};
