// One button of the short-cut strip (ShortCutWnd): a large picture-and-text button in one of
// three looks, normal, hover and selected. Selected, it grows 11 pixels to the right and shows
// two corner pieces above and below its right end, so that it joins the strip's page area.
#pragma once

#include <QWidget>

class QLabel;
class QluButton;

class ShortCutButton : public QWidget
{
    Q_OBJECT
public:
    // The corner pieces are children of `parent`, the strip, so that they can lie outside
    // the button; the button with index 0 never shows the upper one.
    ShortCutButton(int index, const QString& iconPath, const QString& text, QWidget* parent);

    int index() const { return m_nIndex; }
    bool isSelected() const { return m_bSelected; }
    // Marks the button selected or not; the look is set by the calls below.
    void setSelected(bool selected) { m_bSelected = selected; }

    // The three looks: the right, left or middle third of the background picture.
    void onNormal();
    void onHover();
    void onSelect();

signals:
    void sig_select(const ShortCutButton* button);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_clicked(bool checked);

private:
    void applyLook(const char* look, bool wide, bool corners);
    void placeCorners();

    bool m_bSelected;
    int m_nIndex;
    QluButton* m_pButton;
    QLabel* m_pTopCorner;
    QLabel* m_pBottomCorner;
};
