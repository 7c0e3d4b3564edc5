// One tab of the tab bar: the view's name on the normal or selected tab picture, and a small
// close cross shown while the tab is selected or under the mouse. A press selects the tab and
// then goes on to the bar (which may start a drag). A name too long for the tab is shortened
// at its end, beside the cross rather than under it while the cross is shown, and shown whole
// as the tab's tooltip; the tab keeps the width of its picture.
#pragma once

#include "widgets/ElidedLabel.h"

#include <QIcon>
#include <QImage>

class QluButton;

class CTabButton : public ElidedLabel
{
    Q_OBJECT
public:
    static const int TAB_WIDTH = 140;
    static const int TAB_HEIGHT = 46;

    CTabButton(const QString& text, const QIcon& icon, QWidget* parent);

    // The view's name: the tab's text and tooltip.
    void SetTitle(const QString& text);
    void SetSelected(bool selected);
    bool IsSelected() const { return m_bSelected; }
    void SetValue(quint32 value) { m_dwValue = value; }
    quint32 GetValue() const { return m_dwValue; }
    QIcon GetIcon() const { return m_Icon; }
    QluButton* closeButton() const { return m_pCloseBtn; }

signals:
    void sgSelectSignal(quint32);
    void sgCloseSignal(quint32);

public slots:
    void slCloseClicked(bool checked);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadBackground(const QString& path);
    // The cross, and the text's room beside it.
    void ShowCloseButton(bool shown);

    QImage m_Image;
    QluButton* m_pCloseBtn;
    QIcon m_Icon;
    bool m_bSelected;
    quint32 m_dwValue;
};
