// The column of time scale rows, each with its number and a separator below. Rows are never
// destroyed: removing one hides it and keeps it as a spare, and adding takes the spares back in
// index order with their events, date, cursor and backup range.
//
// User-interface thread only.
#pragma once

#include <QLabel>
#include <QList>

namespace PLAYBACK {

class ScaleChannelItem;

class ScaleChannel : public QLabel
{
    Q_OBJECT
public:
    static constexpr int ROW_PITCH = 26;
    static constexpr int ROW_HEIGHT = 24;
    static constexpr int NUMBER_WIDTH = 25;

    struct ItemData
    {
        QLabel* number = nullptr;
        QLabel* separator = nullptr;
        ScaleChannelItem* item = nullptr;
    };

    explicit ScaleChannel(QWidget* parent = nullptr);

    // Adds a row at the end; created: whether the row is new (not a spare taken back).
    ScaleChannelItem* pushChannel(bool& created);
    void popChannel();
    // Active row i, then the spares; null past both.
    ScaleChannelItem* itemAtIndex(int index) const;
    int activeCount() const { return m_Active.size(); }
    int spareCount() const { return m_Spare.size(); }
    const QList<ItemData>& activeItems() const { return m_Active; }

signals:
    void sig_Selected(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Place(const ItemData& data, int row) const;

    QList<ItemData> m_Active;
    QList<ItemData> m_Spare;
};

} // namespace PLAYBACK
