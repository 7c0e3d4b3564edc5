// Helpers shared by the search tests.
#pragma once

#include "CMultiCastPacket.h"

#include <string>
#include <vector>

// An IPv4 address in network order from its dotted text.
tuint32 IPv4(const char* text);

// An answer of a camera 00:1a:2b:3c:4d:5e at 192.168.1.64 on eth0, firmware 1.2.3.beta5.
MultiCastInfo SampleAnswer();

// The record as datagram bytes, padded with `extra` further bytes.
std::vector<char> Bytes(const MultiCastInfo& packet, std::size_t extra = 0);
