// The short-cut strip: a column of large picture-and-text buttons on the left, each owning a
// page shown on the right (a vertical tab bar in the program's skin). Exactly one item is
// selected after any addItem, click or successful selectItem; the other pages are hidden.
//
//   strip->addItem(SkinPicture::right_dev, text, page);   // page re-parented to the strip
//   strip->selectItem(0);
//
// Pages sit at (310, 50) and follow the strip's size less 360 x 130, unless addItem gave them
// a fixed width or height.
#pragma once

#include <QLabel>
#include <QList>

class ShortCutButton;

class ShortCutWnd : public QLabel
{
    Q_OBJECT
public:
    struct ItemData
    {
        ShortCutButton* button;
        QWidget* page;
        bool fixedWidth;
        bool fixedHeight;
    };

    explicit ShortCutWnd(QWidget* parent = nullptr);

    // Adds a button and its page and selects it (a fixed size of 0 means none).
    void addItem(const QString& iconPath, QString text, QWidget* page, int fixedWidth = 0,
                 int fixedHeight = 0);
    // Selects an item as a click on its button does; false (and nothing changes) for an index
    // outside the items.
    bool selectItem(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_SelectChanged(const ShortCutButton* btnSelected);

private:
    void placeItems();

    QLabel* m_pBackground;
    QList<ItemData> m_items;
};
