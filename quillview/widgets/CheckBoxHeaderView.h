// A header that carries child widgets over its sections, in practice the select-all check box
// of a list over section 0, and keeps them there while columns are resized and the view
// scrolls sideways. The widgets are created by the page with the header as parent; the header
// only places and shows them.
#pragma once

#include <QHeaderView>
#include <QMap>
#include <QPointer>

class CheckBoxHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit CheckBoxHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Records the widget of a section; ignored for a null widget, a negative section or one
    // past count() (count() itself is accepted, for a column still to come) and for a section
    // that already has a widget (the first one stays).
    void setSectionWidget(int section, QWidget* widget);
    // Places every recorded widget over its section: (viewport position, 0, size - 5, height).
    void fixComboPositions();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    // Places the widgets of the resized section and of every section right of it.
    void handleSectionResized(int logicalIndex);

private:
    void place(int section, QWidget* widget);

    // The widgets are not owned; a widget deleted by its page drops out.
    QMap<int, QPointer<QWidget>> m_widgets;
};
