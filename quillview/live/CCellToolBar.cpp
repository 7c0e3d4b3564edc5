/*
 * Keeps a tool bar along the bottom of a video cell, just above the window it belongs to. ShowOver
 * places the bar, shows it and then lowers it through LowerToOwner; a mouse press lowers it again.
 * LowerToOwner first asks the X server whether a window manager runs, because that decides between
 * Qt's lower() and a restack request of its own. The pop-up is created with the bar, gets its
 * rectangle from ShowOver and is hidden with the bar.
 */
#include "CCellToolBar.h"

#include "CAudioCtrlDlg.h"
#include "shell/XServerConnection.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The window that a window's WINDOW property names; 0 for none.
xcb_window_t WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    // Asks for one 32-bit unit, the size of a window id. A failed request, such as one for a
    // window that is gone, gives a null reply and so 0.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t named = 0;
    // A missing property, or one of another type, has a value length of 0 and is not copied.
    if (reply && xcb_get_property_value_length(reply) == sizeof(named))
        std::memcpy(&named, xcb_get_property_value(reply), sizeof(named));
    std::free(reply);
    return named;
}

// The root's _NET_SUPPORTING_WM_CHECK names a window that names itself while a window manager
// runs.
bool WindowManagerRuns(xcb_connection_t* c)
{
    static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    // The 1 asks for an existing atom without creating it: if no client ever made the name, no
    // window manager has set the property. The length leaves out the terminating zero.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof(kCheck) - 1, kCheck), nullptr);
    const xcb_atom_t check = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(atom);
    if (check == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t manager = WindowProperty(c, root, check);
    // The root property can outlive its window manager, so the named window must still exist and
    // name itself.
    return manager != 0 && WindowProperty(c, manager, check) == manager;
}

} // namespace

CCellToolBar::CCellToolBar(QWidget* parent)
    : QluToolBar(parent), m_pAudioOn(nullptr), m_pAudioOff(nullptr), m_pAudioCtrl(new CAudioCtrlDlg(this))
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(QStringLiteral("QToolBar { background-color:rgb(28,35,41); border:none;}"));
    hide();
}

void CCellToolBar::setBoundingRect(const QRect& rect) { m_pAudioCtrl->setBoundingRect(rect); }

void CCellToolBar::ShowOver(const QRect& cell)
{
    // A cell with top 100 and height 240 puts the bar at 100 + 240 - 30 = 310, so it covers rows
    // 310 to 339.
    setGeometry(cell.left(), cell.top() + cell.height() - 30, cell.width(), 30);
    show();
    LowerToOwner();
    setBoundingRect(cell);
}

void CCellToolBar::LowerToOwner()
{
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    xcb_connection_t* c = QGuiApplication::platformName() == QLatin1String("xcb")
                              ? XServerConnection::Get()
                              : nullptr;
    if (!owner || !c || WindowManagerRuns(c)) {
        lower();
        return;
    }
    // The X protocol reads the values in the order of their mask bits, so the sibling comes before
    // the stack mode.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(owner->winId()), XCB_STACK_MODE_ABOVE};
    // A sibling must share the bar's parent window. Without a window manager both are children of
    // the root; a window manager may put the owner inside a frame, where this request would fail.
    const xcb_void_cookie_t restack = xcb_configure_window_checked(
        c, static_cast<xcb_window_t>(winId()), XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
        values);
    // Waits for the answer, so that no error is left unread on the connection.
    std::free(xcb_request_check(c, restack));
}

void CCellToolBar::slot_showAudioCtrl()
{
    // sender() is null when the slot is called directly instead of by a signal; no pop-up opens
    // then.
    QWidget* button = qobject_cast<QWidget*>(sender());
    if (!button || !m_pAudioOn)
        return;
    const QPoint p = button->mapToGlobal(QPoint(0, 0));
    m_pAudioCtrl->UpdateStatu(m_pAudioOn->isVisible());
    // The pop-up's lower edge meets the button's upper edge: a button at y 500 and a pop-up 120
    // high give y 380.
    m_pAudioCtrl->move(p.x(), p.y() - m_pAudioCtrl->height());
    m_pAudioCtrl->show();
}

void CCellToolBar::hideEvent(QHideEvent* event)
{
    QluToolBar::hideEvent(event);
    m_pAudioCtrl->hide();
}

void CCellToolBar::mousePressEvent(QMouseEvent* event)
{
    QluToolBar::mousePressEvent(event);
    LowerToOwner();
}

void CCellToolBar::changeEvent(QEvent* event)
{
    QluToolBar::changeEvent(event);
    // Qt sends this event for gaining and for losing activation; either way the parent's top-level
    // window is asked to become active.
    if (event->type() == QEvent::ActivationChange && parentWidget())
        parentWidget()->activateWindow();
}
