// A label that paints its text shortened with an ellipsis at the right while the text is wider
// than the label; the text itself stays whole, so the label shows all of it again once it is
// wide enough. While shortened, a label without a tooltip of its own shows the whole text as
// its tooltip.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    // What a paint shows at the present width.
    QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
