// The split chooser of the live view: a drop-down menu with a grid of 43 x 36 picture buttons,
// one per screen-split count. Clicking one emits sig_select(count) once and closes the menu.
//
//   auto* box = new VideoGridSelectBox(4, view);
//   box->addItem(SkinPicture::Split1_8, 8);  ...  box->addItem(SkinPicture::Split1_100, 100);
//   connect(box, &VideoGridSelectBox::sig_select, view, &LiveView::onSplit);
//   box->popup(pos);
//
// Each picture holds four 43-pixel frames: hover, pressed, normal, disabled. The menu is
// n x 43 + 4 by 46 pixels while its n buttons fill less than a row, else
// columns x 43 + 4 by (rows - 1) x 36 + 46.
#pragma once

#include <QMenu>

class QGridLayout;

class VideoGridSelectBox : public QMenu
{
    Q_OBJECT
public:
    // At least one column.
    VideoGridSelectBox(int columns, QWidget* parent = nullptr);

    void addItem(const QString& imagePath, int splitCount);

signals:
    void sig_select(int splitCount);

private slots:
    void slot_select(int splitCount);

private:
    QGridLayout* m_pLayout;
    int m_nColumns;
};
