// The area of a channel page that holds the page's own controls: right of the command column
// and the preview, so that it can be hidden while the page waits for the device without hiding
// the links. Controls are placed in the page body's coordinates.
#pragma once

#include <QWidget>

class ChannelPageContent : public QWidget
{
    // A class name of its own: the body's skin picture is drawn only on plain QWidgets.
    Q_OBJECT
public:
    // Left edge of the area in the body: the preview ends at x 390.
    static constexpr int LEFT = 390;
    static constexpr int WIDTH = 1220 - LEFT;

    explicit ChannelPageContent(QWidget* body);

    // Places a child of the area at body coordinates.
    static void Place(QWidget* child, int x, int y, int width, int height);
    // The area's own place below the top of the body, tall enough for height body pixels;
    // the page's buttons below and beside it stay above it.
    void Fit(int height);
};
