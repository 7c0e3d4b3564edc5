// The pop-up list of the recordings that one playback window's record search found: number,
// start, end, record type and data source per line, the device's lines before local storage's,
// each in the order of the search result.
//
// User-interface thread only.
#pragma once

#include "BaseTypes.h"

#include <QList>
#include <QMap>
#include <QMenu>

class VistaTreeWidget;

class PBRecordEventList : public QMenu
{
    Q_OBJECT
public:
    struct PBEventData
    {
        tuint64 start = 0; // Unix seconds
        tuint64 end = 0;
        tuint32 type = 0;
        tuint32 source = 0; // 0xC02 device, 0xC03 local storage
        tuint32 node = 0;
    };

    explicit PBRecordEventList(QWidget* parent = nullptr);

    // The lines of that search (none for 0).
    void UpdateEventList(unsigned int eventId);
    void ShowEventList();

    const QList<PBEventData>& Entries() const { return m_Entries; }
    VistaTreeWidget* Tree() const { return m_pTree; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QMap<tuint32, QString> m_TypeNames;
    QMap<tuint32, QString> m_SourceNames;
    QList<PBEventData> m_Entries;
    VistaTreeWidget* m_pTree;
};
