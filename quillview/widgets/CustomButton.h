// A text-and-icon push button for tool strips: no face at rest, a soft plate under the mouse,
// the accent plate once pressed (it stays until the mouse leaves or the focus goes). A strip
// too narrow for every button's whole text shortens the text with an ellipsis and shows it
// whole as the button's tooltip.
#pragma once

#include <QPushButton>

class CustomButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CustomButton(QWidget* parent = nullptr);
    explicit CustomButton(const QString& text, QWidget* parent = nullptr);

    bool isHoverLook() const { return m_bHover; }
    bool isPressedLook() const { return m_bPressed; }
    // The text a paint shows at the present width.
    QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void init();

    bool m_bHover = false;
    bool m_bPressed = false;
};
