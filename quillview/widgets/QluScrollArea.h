// A frameless scroll area on the dark window colour whose content follows its size.
#pragma once

#include <QScrollArea>

class QluScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit QluScrollArea(QWidget* parent = nullptr);
};
