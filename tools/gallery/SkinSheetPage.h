// Every picture of the skin resources with its name, on the window colour, in a scroll area.
#pragma once

#include <QWidget>

class SkinSheetPage : public QWidget
{
    Q_OBJECT
public:
    explicit SkinSheetPage(QWidget* parent = nullptr);
};
