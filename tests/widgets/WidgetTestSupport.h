// What the widget and skin tests share: one QApplication with the program's font, the English
// texts and the skin style sheet; waiting for events; acting on the modal box that a call
// opens; Qt's messages.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QApplication;
class QTreeWidgetItem;
class QWidget;

// Created on first use: offscreen, "Lucida Grande" at 13 pixels, English texts from the
// application directory, the skin style sheet.
QApplication* widgetTestApp();

// Processes events until `done` holds (a minute at most, against hanging); returns `done()`, false
// at once when a box that nobody expected opened meanwhile (BoxGuard).
bool waitFor(const std::function<bool()>& done);

// Runs `act` from inside the loop of the next dialog that runs one (the calls that open modal
// boxes block in it), of any class; the answer ends with the test (BoxAnswerer::ForThisTest).
void whenModalShown(const std::function<void(QWidget*)>& act);

// A key typed on the widget that has the keyboard focus in `window` (the window itself when
// none has).
void typeKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Collects Qt's messages while it lives.
class MessageLog
{
public:
    MessageLog();
    ~MessageLog();
    QStringList messages() const;
    // The messages that mention style sheets, parsing or pictures that did not load.
    QStringList styleProblems() const;
};

// A mouse event with explicit global position, as the window system delivers it.
void sendMouse(QWidget* widget, int type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons buttons);

// Whether the item's icon in column 0 draws the picture at `path` (a resource path).
bool itemShowsPicture(QTreeWidgetItem* item, const char* path);

// Whether the screen shows the window as it draws itself (nine tenths of its pixels at least):
// nothing covers it. On the X platform only.
bool shownOnScreen(QWidget* window);
// The widget's area as the screen shows it (the window's drawing as it stands offscreen), in
// 32-bit RGB.
QImage screenImage(QWidget* widget);
// The pixels of pure green (a selected cell's frame) that the screen shows over the widget
// outside `keep`, in widget coordinates.
int greenOutside(QWidget* widget, const QRect& keep);
