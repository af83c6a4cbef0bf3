#pragma once
// The Adjust SDK wrapper. So far it only keeps the app token it is started with.
#include <string>

class AdjustEventHelper {
public:
    static inline std::string AppToken;

    static void Init(const std::string& iosToken, const std::string& androidToken);
};
