// Repaints what a window of its own (a box, translucent or not) covered of the window it was
// shown over, once it hides or goes: the window system does not always have that window draw
// the area again (a compositing manager may keep showing what it held there before).
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class CoveredAreaRepaint : public QObject
{
    Q_OBJECT
public:
    // Watches `box`, a top-level widget, and lives as its child.
    explicit CoveredAreaRepaint(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_pBox;
    // The window of the box's parent as the box showed: a page may be going with the box.
    QPointer<QWidget> m_pShownOver;
};
