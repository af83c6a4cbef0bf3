#pragma once
// The consent probe's verdict.
class GdprInit {
public:
    // True when consent must be asked before the game starts.
    static inline bool IsConfirmToGDPR = false;
};
