#pragma once
// The Facebook SDK wrapper. So far its start-up does nothing.
class FacebookEventHelper {
public:
    static void Init();
};
