// What a link of the function pane's home page or of a task panel does when clicked: opens the
// page registered under its CMDID name through the page registry, which checks the logged-in
// user's right. "CMDID_LIVE_MANUAL_REAL_PREVIEW" opens one more live view instead (at most 20);
// "CMDID_PLAYBACK_RECORD_DATA" shows the playback view, made on the first click.
// GUI thread.
#pragma once

#include <QString>

class FuncPageLink
{
public:
    static const int MAX_LIVE_VIEWS = 20;

    static void Execute(const QString& cmdid);

private:
    static void OpenLiveView();
    static void OpenPlaybackView();
    // A new tabbed view filling the view area, shown; false when none could be made.
    static bool CreateTabbedView(unsigned int kind, const QString& caption);
};
