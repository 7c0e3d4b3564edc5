/*
 * Applies the account rules to plain data. Show turns a stored right into check states and Store
 * turns these back into an entry, with bit i of the channel mask standing for entry i of the
 * channel list. TreeChannels sets the channel count for both Show and SetDefaults, so the tree and
 * the default masks cover the same channels.
 */
#include "CDeviceUserRights.h"

#include "CDeviceValueLimits.h"
#include "CLinkageMask.h"

#include <algorithm>

using namespace XML_DEVICE_INFO;

int CDeviceUserRights::TreeChannels(int channels)
{
    return std::min(CDeviceValueLimits::Count(channels, CDeviceValueLimits::MAX_CHANNELS),
                    static_cast<int>(CLinkageMask::MAX_ENTRIES));
}

CDeviceUserRights::TreeState CDeviceUserRights::Show(const _USER_ITEM_RIGHT_* entry, bool perChannel,
                                                     int channels)
{
    TreeState state;
    const bool granted = entry && entry->right;
    const int n = perChannel ? TreeChannels(channels) : 0;
    // Also reached by a per-channel right when there are no channels. The channel list then stays
    // empty, which tells Store to leave the mask alone.
    if (n == 0) {
        state.right = granted ? Qt::Checked : Qt::Unchecked;
        return state;
    }
    int ticked = 0;
    for (int i = 0; i < n; ++i) {
        const bool on = granted && ((entry->chmask >> i) & 1u);
        state.channels.append(on);
        ticked += on ? 1 : 0;
    }
    // With 4 channels and a granted mask of 0x5, channels 0 and 2 are on: 2 of 4 ticked, so partly
    // checked.
    state.right = ticked == 0 ? Qt::Unchecked : (ticked == n ? Qt::Checked : Qt::PartiallyChecked);
    return state;
}

_USER_ITEM_RIGHT_ CDeviceUserRights::Store(const _USER_ITEM_RIGHT_& entry, bool perChannel, const TreeState& state)
{
    _USER_ITEM_RIGHT_ stored = entry;
    if (!perChannel || state.channels.isEmpty()) {
        stored.right = state.right == Qt::Checked;
        return stored;
    }
    // Starts from the old mask so that bits beyond the offered channels survive: 0x15 with 4
    // channels and only channel 1 ticked becomes 0x12. Those kept bits do not count towards the
    // right itself, which is granted only by a ticked channel.
    quint64 mask = entry.chmask;
    bool any = false;
    for (int i = 0; i < state.channels.size() && i < CLinkageMask::MAX_ENTRIES; ++i) {
        const quint64 bit = quint64(1) << i;
        mask = state.channels[i] ? (mask | bit) : (mask & ~bit);
        any = any || state.channels[i];
    }
    stored.chmask = mask;
    stored.right = any;
    return stored;
}

void CDeviceUserRights::SetDefaults(_USER_ITEM_INFO_& user, const std::list<_RIGHT_ITEM_>& rights, int level,
                                    int channels)
{
    const int n = TreeChannels(channels);
    // Shifting a 64-bit value by 64 is undefined, hence the separate case; 4 channels give 0xF and
    // 0 channels give 0.
    const quint64 all = n >= 64 ? ~quint64(0) : (quint64(1) << n) - 1;
    for (const _RIGHT_ITEM_& right : rights) {
        const auto found = right.channels.find(level);
        // A right without a default for this level keeps whatever entry the user already has; the
        // others are overwritten.
        if (found == right.channels.end())
            continue;
        _USER_ITEM_RIGHT_ entry;
        entry.id = right.id;
        entry.right = found->second;
        entry.chmask = right.ch_right && found->second ? all : 0;
        user.ChRightMap[right.id] = entry;
    }
}

bool CDeviceUserRights::IsProtected(const QString& userName, const QString& deviceName)
{
    // Without the check for an empty device name, an account with an empty name would count as
    // protected there.
    return userName == QLatin1String("admin") || (!deviceName.isEmpty() && userName == deviceName);
}

bool CDeviceUserRights::NameTaken(const _USER_INFO_& info, const QString& name)
{
    for (const auto& user : info.users)
        if (user.second.name == name)
            return true;
    return false;
}

qint64 CDeviceUserRights::NextId(const _USER_INFO_& info)
{
    // Gaps are not filled: ids 0, 1 and 5 give 6.
    return info.users.empty() ? 0 : info.users.rbegin()->first + 1;
}
