// The description box of the menu pages: a 300-pixel-wide box drawn from three skin pieces
// (left cap, middle, right cap; the caps keep their pictures' widths), a 63 x 63 icon at the
// left and a text. Its height follows the text: 99 pixels, or the text's height plus 36 when
// the text is more than 63 pixels high. The box does not place itself: the page reads
// boxHeight() and sets the box's geometry on its next resize.
#pragma once

#include <QLabel>

class StretchImage;

class DescriptionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit DescriptionLabel(QWidget* parent);

    // The icon label shows the picture at path.
    void setIcon(const QString& path);
    // The text label takes the text at its natural size.
    void setText(const QString& text);
    void adjustPos();
    int boxHeight() const { return m_nHeight; }
    QLabel* iconLabel() const { return m_pIcon; }
    QLabel* textLabel() const { return m_pText; }

private:
    StretchImage* m_pLeft;
    StretchImage* m_pMiddle;
    StretchImage* m_pRight;
    QLabel* m_pIcon;
    QLabel* m_pText;
    int m_nHeight;
    int m_nLeftWidth;
    int m_nRightWidth;
};
