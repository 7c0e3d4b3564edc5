// The program's own composite widgets: the address editors, the month calendar and the
// short-cut strip with its pages.
#pragma once

#include <QWidget>

class ToolkitPage : public QWidget
{
    Q_OBJECT
public:
    explicit ToolkitPage(QWidget* parent = nullptr);

private:
    void addAddressEditors(int x, int y);
    void addShortCutStrip(int x, int y);
};
