// The rules of a device's accounts that the users page applies, without widgets: the account
// limit, exact duplicate names, protected accounts, new ids, default rights of a level, and
// how one right of an account maps to the check states of the rights tree and back.
#pragma once

#include "devicexml/XML_DEVICE_INFO.h"

#include <QString>
#include <QVector>

class CDeviceUserRights
{
public:
    // The check states of one right in the tree: the right's own and one per channel.
    struct TreeState
    {
        Qt::CheckState right = Qt::Unchecked;
        QVector<bool> channels;
        bool operator==(const TreeState& other) const
        {
            return right == other.right && channels == other.channels;
        }
    };

    // Channels the tree offers for a per-channel right: the device's, at most 64.
    static int TreeChannels(int channels);

    // The tree state of the account's right (a missing entry is not granted). A per-channel
    // right shows the channels of its mask only while it is granted; the right is then checked,
    // partly checked or unchecked as its channels are.
    static TreeState Show(const XML_DEVICE_INFO::_USER_ITEM_RIGHT_* entry, bool perChannel, int channels);
    // The right as the tree holds it, starting from the account's entry. A per-channel right
    // is granted for the channels ticked (also when only some are), and its bits at or above the
    // channels offered stay as they were.
    static XML_DEVICE_INFO::_USER_ITEM_RIGHT_ Store(const XML_DEVICE_INFO::_USER_ITEM_RIGHT_& entry,
                                                   bool perChannel, const TreeState& state);

    // Entries for every right that has a default for the level; a granted per-channel right
    // covers the device's channels (at most 64).
    static void SetDefaults(XML_DEVICE_INFO::_USER_ITEM_INFO_& user,
                            const std::list<XML_DEVICE_INFO::_RIGHT_ITEM_>& rights, int level,
                            int channels);

    // "admin" and the device's own name in the client cannot be deleted nor their rights changed.
    static bool IsProtected(const QString& userName, const QString& deviceName);
    // Exact, case-sensitive.
    static bool NameTaken(const XML_DEVICE_INFO::_USER_INFO_& info, const QString& name);
    // One more than the largest id; 0 for none.
    static qint64 NextId(const XML_DEVICE_INFO::_USER_INFO_& info);
};
