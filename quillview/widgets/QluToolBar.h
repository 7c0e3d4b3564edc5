// A tool bar on which double clicks end: they are accepted and nothing else happens.
#pragma once

#include <QToolBar>

class QluToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit QluToolBar(const QString& title, QWidget* parent = nullptr);
    explicit QluToolBar(QWidget* parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
