// The gallery: one window that shows the skinned controls, lists, dialogs, video pane
// pictures, the composite widgets and every picture of the skin, a page at a time.
#pragma once

#include <QStringList>
#include <QWidget>

class QStackedWidget;

class GalleryWindow : public QWidget
{
    Q_OBJECT
public:
    explicit GalleryWindow(QWidget* parent = nullptr);

    QStringList pageNames() const { return m_names; }
    bool showPage(const QString& name);

private:
    QStackedWidget* m_pPages;
    QStringList m_names;
};
