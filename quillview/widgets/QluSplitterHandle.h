// A splitter handle that tells when the user has finished moving it: at the release of the
// button, or at a right click that ends the move where the pointer is.
#pragma once

#include <QSplitterHandle>

class QluSplitterHandle : public QSplitterHandle
{
    Q_OBJECT
public:
    QluSplitterHandle(Qt::Orientation orientation, QSplitter* parent);

    bool isLeftButtonHeld() const { return m_bLeftHeld; }

signals:
    void sig_moveFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_bLeftHeld = false;
};
