// The list look of the broadcast device list and the cruise point list: a tree widget with a
// visible, fixed header whose last section stretches, light text on the windows' dark face,
// rows without tree decoration, whole-row selection and every cell centred.
#pragma once

#include <QTreeWidget>

class LiveListWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit LiveListWidget(QWidget* parent = nullptr);

    // A new row at the end with the texts, each centred.
    QTreeWidgetItem* appendRow(const QStringList& texts);
};
