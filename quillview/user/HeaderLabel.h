// The header of a section of the rights pane: the bar picture (a 12-pixel left cap and a
// stretched middle) under the label's text.
#pragma once

#include <QLabel>

class HeaderLabel : public QLabel
{
    Q_OBJECT
public:
    explicit HeaderLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
