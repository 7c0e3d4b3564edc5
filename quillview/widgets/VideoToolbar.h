// The 40-pixel button strip under a video pane's display grid. Items are laid from left to
// right, once, by the owning pane; buttons are found by the caller's id, and buttons of one
// group are mutually exclusive (one selected at a time, as the split layouts are).
//
//   auto* bar = new VideoToolbar(pane);
//   bar->addItem(SkinPicture::Split1_1, ID_SPLIT_1, 1, 1);     // group 1: the split layouts
//   bar->addItem(SkinPicture::Split1_4, ID_SPLIT_4, 1, 4);
//   bar->addSpacer(100);
//   bar->addItem(SkinPicture::closeAll, ID_CLOSE_ALL, 0, 0);
//   bar->addItem(250, speedSlider);                         // a foreign widget in a 250-pixel slot
//   bar->setDefault(bar->itemAt(ID_SPLIT_4));
//   connect(bar, &VideoToolbar::sig_clicked, pane, &Pane::onToolbarButton);
#pragma once

#include <QLabel>
#include <QList>

class ToolbarButton;

class VideoToolbar : public QLabel
{
    Q_OBJECT
public:
    explicit VideoToolbar(QWidget* parent = nullptr);

    // A button of 43 x 36 at the next place; group 0 never selects.
    ToolbarButton* addItem(const QString& image, int id, int group, int value);
    // A widget of the caller's, re-parented into a slot `width` pixels wide (null: nothing).
    void addItem(int width, QWidget* widget);
    // An empty gap.
    void addSpacer(int width);

    // Selects `button` in its group as a press would, without any signal; null clears every
    // group.
    void setDefault(ToolbarButton* button);
    // The first button added with this id; null when none.
    ToolbarButton* itemAt(int id) const;
    // The buttons in adding order.
    const QList<ToolbarButton*>& ItemAll() const { return m_buttons; }

signals:
    // Any of its buttons was clicked.
    void sig_clicked(ToolbarButton* button);

public slots:
    // Connected to every button's press.
    void slot_SelectChanged(ToolbarButton* btnSelected);

private:
    QList<ToolbarButton*> m_buttons;
    QList<QWidget*> m_widgets;
    int m_nNextX;
};
