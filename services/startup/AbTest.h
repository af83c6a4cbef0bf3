#pragma once
// Install-time grouping of users by device id for A/B tests. Compiled in but switched off
// (IsOpenABTest false): then every operation is a no-op and nothing is grouped.
// Main thread only.
#include <string>
#include <vector>

class AbTest {
public:
    static constexpr const char* MARK_KEY = "A_BTEST1.0.0";

    static inline bool IsOpenABTest = false;
    // One element >= 1: the number of groups; otherwise group weights that add up to 1.
    static inline std::vector<float> GroupNumProbability{1.f};
    static inline std::string confVersion;  // the group number as decimal text, once grouped
    static inline std::string ABTYPE;       // the group letter, "a" for group 0

    // Marks a user whose first launch happens while the grouping is on.
    static void InstallInit();
    static void LoginInit();
    // False on the store channels "TELECOM" and "AUDIT".
    static bool IsGrouping();
    // "a".."z" for 97..122, else "a".
    static std::string ASCIIToChar(int asciiCode);

    // Tests: back to the built-in values.
    static void Reset();
};
