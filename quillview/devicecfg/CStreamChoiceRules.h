// The rules of the encoding streams page that need no page: how a device's item names become
// list entries, the custom bitrate range of a resolution, and the frame rates the device's
// total-rate budget leaves. Pure functions; any thread.
#pragma once

#include "devicexml/XML_DEVICE_INFO.h"

#include <QString>

class QComboBox;

class CStreamChoiceRules
{
public:
    // A device item name and the string id of its text.
    struct NamedText {
        const char* name;
        const char* stringId;
    };
    // The lists whose item names are translated; names outside a table are not listed.
    static const NamedText BITRATE_TYPES[2];
    static const NamedText STREAM_TYPES[2];
    static const NamedText QUALITIES[6];

    // The id the custom bitrate entry carries.
    static constexpr int CUSTOM_ID = -1;

    // Replaces the entries by the items whose names the table holds (their texts, ids as item
    // data) and makes the entry of sel current. A sel whose item is not listed selects the
    // entry listed before it (none when nothing was listed before it); a sel no item has
    // selects nothing.
    template <size_t N>
    static void FillNamed(QComboBox* list, const XML_DEVICE_INFO::ID_VALUE_LIST& items,
                          const NamedText (&table)[N], int sel)
    {
        FillNamed(list, items, table, N, sel);
    }
    static void FillNamed(QComboBox* list, const XML_DEVICE_INFO::ID_VALUE_LIST& items,
                          const NamedText* table, size_t count, int sel);
    // The string id of a name in a table; null when the table lacks it.
    static const char* TextOf(const QString& name, const NamedText* table, size_t count);

    // Replaces the entries by the items as the device names them.
    static void FillPlain(QComboBox* list, const XML_DEVICE_INFO::ID_VALUE_LIST& items);
    // The first entry whose item data is id becomes current; false (nothing changed) when none.
    static bool SelectId(QComboBox* list, int id);
    // The current entry's id; fallback when no entry is current.
    static int CurrentId(const QComboBox* list, int fallback = 0);
    // An index brought into the list: the last entry for one past the end, the first for one
    // below it; -1 for an empty list.
    static int ClampIndex(int index, int count);

    // The custom bitrate range of a resolution: the numbers of its first and last bitrate
    // items (text without "kbps"; 0 for one that is not a number), in the device's order.
    // False, min and max untouched, without items.
    static bool BitrateRange(const XML_DEVICE_INFO::ID_VALUE_LIST& bitrates, int& min, int& max);
    // A custom bitrate brought into min..max.
    static int ClampBitrate(int value, int min, int max);

    // The main frame-rate index the budget leaves when remaining is left for the channel at
    // that resolution; false for a resolution the budget does not lower. The index is not
    // clamped to a list.
    static bool BudgetRateIndex(int remaining, const QString& resolution, int& index);
    // Frames-per-channel weight of a resolution when settings are copied to several channels.
    static int CopyWeight(const QString& resolution);
    // The main frame rate a copy to channels channels (the page's one included) leaves within
    // remaining; overrun tells whether the rate had to be lowered.
    static int CopyRate(int rate, int weight, int channels, int remaining, bool& overrun);
};
