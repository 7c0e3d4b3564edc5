// The picture strips of the video panes, drawn as their buttons use them: split and cell tool
// bar buttons in every look, a framed video cell with its state badges, the PTZ panel, and the
// program's video pane with its tool bar, speed slider and split chooser.
#pragma once

#include <QWidget>

class VideoPage : public QWidget
{
    Q_OBJECT
public:
    explicit VideoPage(QWidget* parent = nullptr);

private:
    void addStripRow(const QStringList& images, int frameWidth, int height, int x, int y);
    void addVideoCell(int x, int y, int w, int h);
    void addPtzPanel(int x, int y);
    void addVideoPane(int x, int y);
    void addSpeedAndSplits(int x, int y);
};
