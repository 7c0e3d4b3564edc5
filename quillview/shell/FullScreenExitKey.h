// The way out of a view's full screen: Escape on the window that holds the view (the main window
// for a tabbed view, its floating window otherwise) shows the view again through the view
// manager, and the window gives back its bars and place on the shown event. The key works
// whatever put the view into full screen (a view saved so, an alarm's pop-up), and only while
// the window holds the view so: otherwise Escape stays with the pages (their Cancel). GUI
// thread only.
#pragma once

#include <QObject>

class QShortcut;
class QWidget;

class FullScreenExitKey : public QObject
{
    Q_OBJECT
public:
    // The key belongs to the window and goes with it.
    explicit FullScreenExitKey(QWidget* window);

    // The window holds the view in full screen from now on; Escape brings it back.
    void Arm(unsigned int viewID);
    void Disarm();
    bool IsArmed() const;

private:
    void Leave();

    QShortcut* m_pKey;
    unsigned int m_dwViewID = 0;
};
