// The title bar of the accordion side panel: three background pieces, the caption of the
// selected item and an arrow button that asks to collapse or expand the panel
// (sig_statuChanged with the new state, true = expanded). The look changes only when the panel
// calls changeStatu.
#pragma once

#include <QLabel>

class QluButton;
class StretchImage;

class GButtonTop : public QLabel
{
    Q_OBJECT
public:
    GButtonTop(const QString& caption, QWidget* parent);

    void setText(const QString& text);
    QString text() const;
    // Stores the state and applies the expanded look (caption shown, left arrow) or the
    // collapsed one (caption hidden, right arrow).
    void changeStatu(bool expanded);
    bool isExpanded() const { return m_bExpanded; }
    QluButton* arrowButton() const { return m_pArrow; }
    QLabel* captionLabel() const { return m_pCaption; }

signals:
    void sig_statuChanged(bool checked);

public slots:
    void slot_statuChanged(bool);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    StretchImage* m_pMiddle;
    StretchImage* m_pLeft;
    StretchImage* m_pRight;
    QLabel* m_pCaption;
    QluButton* m_pArrow;
    bool m_bExpanded;
};
