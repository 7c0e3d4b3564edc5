// One header button of the accordion side panel: an icon and a caption over three background
// pieces and an overlay, in a normal, a hover or a selected look. A press selects it and tells
// the panel (sig_SelChanged); hovering changes the look only while it is not selected.
#pragma once

#include <QWidget>

class AdaptImage;
class QLabel;
class StretchImage;

class GButtonDown : public QWidget
{
    Q_OBJECT
public:
    GButtonDown(const QString& iconPath, const QString& caption, QWidget* parent);

    void onImageNormal();
    void onImageHover();
    void onImageSelect();
    bool isSelected() const { return m_bSelected; }
    void setSelected(bool selected) { m_bSelected = selected; }
    QString caption() const;
    void setIconPath(const QString& iconPath);
    // The picture of the middle background piece, for the look's tests.
    QString middlePicture() const { return m_strMiddle; }
    bool overlayShown() const;

signals:
    void sig_SelChanged(const GButtonDown* btnSelected);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLook(const char* middle, const char* left, const char* right, const char* overlay);

    StretchImage* m_pMiddle;
    StretchImage* m_pLeft;
    StretchImage* m_pRight;
    StretchImage* m_pOverlay;
    AdaptImage* m_pIcon;
    QLabel* m_pCaption;
    bool m_bSelected;
    QString m_strMiddle;
};
