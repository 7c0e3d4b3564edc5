// Keeps a message box that opens late from taking the keyboard from another program: at the end
// of a save or a login that the user turned away from, the box comes up over the client, the
// other program keeps the keyboard and the window manager is asked for the user's attention; once
// the user comes back to the client, the box has the keyboard (PageActivation::
// LeaveOtherProgramsKeyboard). A box that opens while the client has the keyboard takes it, as
// before.
//
// Threads: the GUI thread only.
#pragma once

#include <QObject>

class MessageBoxAttention : public QObject
{
public:
    // Once per process, after the application object; on the X platform only (elsewhere, and on
    // later calls, nothing).
    static void Install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MessageBoxAttention(QObject* parent);
};
