// The base of the main window: a painted 55-pixel title band with its two end pieces and thin
// side and bottom edges.
#pragma once

#include <QMainWindow>

class StretchImage;

class CustomFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit CustomFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    int titleBandHeight() const { return m_nTitleHeight; }
    // The height of a menu bar drawn inside the window (0 where the menu bar is the desktop's):
    // the frame's pieces start below it.
    int menuBarOffset() const;
    // The band, its end pieces and the edges; hidden while something covers the whole window.
    void SetFramePiecesVisible(bool visible);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StretchImage* m_pBottom;
    StretchImage* m_pLeft;
    StretchImage* m_pRight;
    StretchImage* m_pMiddle;
    StretchImage* m_pLeftTop;
    StretchImage* m_pRightTop;
    int m_nTitleHeight = 55;
};
