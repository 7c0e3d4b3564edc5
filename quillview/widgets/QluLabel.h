// A label the skin style sheet selects by class name.
#pragma once

#include <QLabel>

class QluLabel : public QLabel
{
    Q_OBJECT
public:
    explicit QluLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    explicit QluLabel(const QString& text, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
};
