#pragma once
// The device's local IP address.
#include <optional>
#include <string>

class NetWorkUtils {
public:
    enum class ADDRESSFAM { IPv4 = 0, IPv6 = 1 };
    // The last unicast address of the family over all interfaces, in the order the system
    // lists them; "" when there is none; none for IPv6 where the system has no IPv6.
    static std::optional<std::string> GetIP(ADDRESSFAM family);
};
