// A tool box whose pages stand one pixel apart.
#pragma once

#include <QToolBox>

class QluToolBox : public QToolBox
{
    Q_OBJECT
public:
    explicit QluToolBox(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};
