// One toggle of a LogBoard: a flat text button that carries a type mask and flips its
// selected state on each release, then reports the new state with its mask.
#pragma once

#include "widgets/QluButton.h"

#include "BaseTypes.h"

class OptionButton : public QluButton
{
    Q_OBJECT
public:
    OptionButton(const QString& text, QWidget* parent);

    void setMask(tuint32 mask) { m_mask = mask; }
    tuint32 mask() const { return m_mask; }
    bool isSelect() const { return m_bSelect; }
    // Stores the flag and shows the selected or normal style; emits nothing.
    void setSelect(bool select);

signals:
    void sig_sendSelectAndMask(bool select, tuint32 mask);

public slots:
    void slot_clicked();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The hover look: underlined unless selected.
    void showHover();
    void setUnderline(bool underline);
    // The sheet's look: selected, else hover or normal.
    void showLook(bool hover);

    tuint32 m_mask;
    bool m_bSelect;
};
