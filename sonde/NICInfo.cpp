/*
 * Asks the kernel for its IPv4 interfaces and picks those the search can use. Get_AllMacNIC_InfoEx
 * reads the configuration list, drops other names and has _getNIC_Info query state, address and
 * mask of each remaining entry; SelectSearchNICs then filters and caps the records. One datagram
 * socket serves all queries of a run merely as an ioctl handle and carries no traffic.
 */
#include "NICInfo.h"

#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The configuration list is read into this many bytes; entries beyond it are not seen.
const int IFCONF_BUFFER_SIZE = 512;

// An IPv4 address of the interface named in the query (address or mask); 0 when unknown.
bool QueryIPv4(int querySocket, ifreq& query, unsigned long request, tuint32& address)
{
    address = 0;
    // The union still holds the previous query's answer, such as the flags; the interface name
    // lies outside it and stays.
    std::memset(&query.ifr_ifru, 0, sizeof(query.ifr_ifru));
    query.ifr_addr.sa_family = AF_INET;
    if (ioctl(querySocket, request, &query) != 0)
        return false;
    sockaddr_in answer;
    std::memcpy(&answer, &query.ifr_addr, sizeof(answer));
    address = answer.sin_addr.s_addr;
    return true;
}
}

bool IsSearchNICName(const char* name)
{
    static const char* const prefixes[] = {"eth", "en", "wl"};
    if (!name)
        return false;
    // Only the prefix length is compared: "enp3s0" and "WLAN0" pass, "lo" and "docker0" do not.
    for (const char* prefix : prefixes)
        if (strncasecmp(name, prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

void _getNIC_Info(int querySocket, ifreq* request, _TNICInfo& info)
{
    std::memset(&info, 0, sizeof(info));
    // At most 15 characters are copied into the cleared field, so the name ends with a NUL.
    std::memcpy(info.szName, request->ifr_name,
                strnlen(request->ifr_name, sizeof(info.szName) - 1));

    // A separate request keeps the answers from overwriting the caller's list entry.
    ifreq query;
    std::memset(&query, 0, sizeof(query));
    std::memcpy(query.ifr_name, request->ifr_name, sizeof(query.ifr_name));
    if (ioctl(querySocket, SIOCGIFFLAGS, &query) < 0)
        info.nState = NIC_STATE_UNKNOWN;
    else
        info.nState = (query.ifr_flags & IFF_RUNNING) ? NIC_STATE_RUNNING : NIC_STATE_DOWN;

    info.bIPKnown = QueryIPv4(querySocket, query, SIOCGIFADDR, info.dwIP);
    info.bMaskKnown = QueryIPv4(querySocket, query, SIOCGIFNETMASK, info.dwMask);
}

bool Get_AllMacNIC_InfoEx(std::list<_TNICInfo>& list, bool)
{
    const int querySocket = socket(AF_INET, SOCK_DGRAM, 0);
    if (querySocket < 0)
        return false;

    // Aligned because the bytes are read as ifreq entries.
    alignas(ifreq) char buffer[IFCONF_BUFFER_SIZE];
    ifconf config;
    std::memset(&config, 0, sizeof(config));
    config.ifc_len = sizeof(buffer);
    config.ifc_buf = buffer;
    if (ioctl(querySocket, SIOCGIFCONF, &config) < 0) {
        // A failed list query adds nothing but still counts as success.
        close(querySocket);
        return true;
    }

    // The kernel has set ifc_len to the bytes it filled. Where an ifreq takes 40 bytes, the buffer
    // holds at most 12 entries.
    const int count = config.ifc_len / static_cast<int>(sizeof(ifreq));
    for (int i = 0; i < count; ++i) {
        ifreq* entry = &config.ifc_req[i];
        char name[IFNAMSIZ + 1] = {};
        std::memcpy(name, entry->ifr_name, IFNAMSIZ);
        if (!IsSearchNICName(name))
            continue;
        _TNICInfo info;
        _getNIC_Info(querySocket, entry, info);
        list.push_back(info);
    }
    close(querySocket);
    return true;
}

std::vector<_TNICInfo> SelectSearchNICs(const std::list<_TNICInfo>& list, int maxCount)
{
    std::vector<_TNICInfo> used;
    for (const _TNICInfo& info : list) {
        // Tested before adding, so a maxCount of 0 selects nothing.
        if (static_cast<int>(used.size()) >= maxCount)
            break;
        char name[sizeof(info.szName) + 1] = {};
        std::memcpy(name, info.szName, sizeof(info.szName));
        // The name is tested again because the list may come from a replaced enumerator. The
        // address is required since the sockets select their interface by it.
        if (IsSearchNICName(name) && info.nState == NIC_STATE_RUNNING && info.bIPKnown)
            used.push_back(info);
    }
    return used;
}
