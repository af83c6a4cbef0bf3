/*
 * Walks the system's interface list and keeps the last address of the wanted family as text.
 */
#include "base/NetWorkUtils.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Opening a datagram socket sends nothing; it only shows whether the system accepts the family.
bool SystemHasIpv6() {
    const int fd = ::socket(AF_INET6, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}
}  // namespace

std::optional<std::string> NetWorkUtils::GetIP(ADDRESSFAM family) {
    if (family == ADDRESSFAM::IPv6 && !SystemHasIpv6()) return std::nullopt;
    const int wanted = family == ADDRESSFAM::IPv4 ? AF_INET : AF_INET6;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return std::string();
    std::string last;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // An interface can be listed without an address, so the null check must come before the
        // family is read.
        if (!it->ifa_addr || it->ifa_addr->sa_family != wanted) continue;
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw = wanted == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(it->ifa_addr)->sin_addr)
                                            : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(it->ifa_addr)->sin6_addr);
        // Each match replaces the one before, and loopback is not filtered out.
        if (::inet_ntop(wanted, raw, text, sizeof text)) last = text;
    }
    ::freeifaddrs(list);
    return last;
}
