// The preset and cruise lists of the PTZ panel: a two-column list on the panel's list picture,
// 18-pixel rows of white text under a header on its own picture. Each column starts as wide as
// its header text plus 20 pixels; names too long for the row are cut with an ellipsis and
// shown whole in the tool tip. A message (why the list is empty) can stand in the rows' place.
#pragma once

#include <QTreeWidget>

class QLabel;

class PTZPresetList : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 18;

    explicit PTZPresetList(QWidget* parent = nullptr);

    // The header texts; each column gets its starting width.
    void setColumnTitles(const QString& first, const QString& second);
    // Appends a row: the row number and the name, centred; the index as the row's data.
    void appendEntry(unsigned int index, const QString& name);
    // The index a row carries.
    static unsigned int entryIndex(const QTreeWidgetItem* item);
    // Shows the text over the rows' area, word-wrapped; an empty text takes it away.
    void setMessage(const QString& text);
    QString message() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_pMessage;
};
