#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

constexpr int kKeys = 6;

std::string Key(int i) { return "key" + std::to_string(i); }

// Sets every key to round (as int, float and text by turns) and saves; after each Save the
// round number goes down the pipe: that save is acknowledged.
[[noreturn]] void SaveForever(const fs::path& file, int ackFd) {
    PlayerPrefs::Open(file);
    for (std::int32_t round = PlayerPrefs::GetInt(Key(0), 0) + 1;; ++round) {
        for (int i = 0; i < kKeys; ++i) {
            switch (i % 3) {
                case 0: PlayerPrefs::SetInt(Key(i), round); break;
                case 1: PlayerPrefs::SetFloat(Key(i), static_cast<float>(round)); break;
                default: PlayerPrefs::SetString(Key(i), std::to_string(round) + std::string(static_cast<std::size_t>(round % 300), '.'));
            }
        }
        PlayerPrefs::Save();
        if (::write(ackFd, &round, sizeof round) != sizeof round) ::_exit(2);
    }
}

int StoredRound(int i) {
    switch (i % 3) {
        case 0: return PlayerPrefs::GetInt(Key(i), 0);
        case 1: return static_cast<int>(PlayerPrefs::GetFloat(Key(i), 0.f));
        default: {
            const std::string text = PlayerPrefs::GetString(Key(i), "0");
            const int round = std::stoi(text);
            EXPECT_EQ(text, std::to_string(round) + std::string(static_cast<std::size_t>(round % 300), '.')) << "torn text";
            return round;
        }
    }
}

using PlayerPrefsKillTest = testsupport::EngineTest;

// A child saves in a loop and is killed with SIGKILL at moments spread over its saves; the
// store then holds, for every key, the last acknowledged round or the one after it, and all
// keys the same round (one save is one transaction).
TEST_F(PlayerPrefsKillTest, EveryKeyKeepsItsOldOrNewValueAcrossKills) {
    const fs::path file = dataDir / "prefs.sqlite";
    std::mt19937 random(20261227);
    int known = 0;  // the round the store held before this child
    for (int kill = 0; kill < 12; ++kill) {
        int acknowledged = known;
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveForever(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // Kill after a varying number of acknowledged saves, mid-way through the next one.
        const int wait = 1 + static_cast<int>(random() % 40);
        std::int32_t round = 0;
        for (int n = 0; n < wait; ++n) {
            if (::read(pipeFds[0], &round, sizeof round) != sizeof round) break;
            acknowledged = round;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::int32_t late = 0;
        while (::read(pipeFds[0], &late, sizeof late) == sizeof late) acknowledged = late;
        ::close(pipeFds[0]);

        logs.Clear();
        PlayerPrefs::Open(file);
        const int first = StoredRound(0);
        EXPECT_TRUE(first == acknowledged || first == acknowledged + 1) << "kill " << kill << ": " << first << " after " << acknowledged;
        for (int i = 1; i < kKeys; ++i) EXPECT_EQ(StoredRound(i), first) << "kill " << kill << ", key " << i;
        EXPECT_EQ(logs.Count(engine::LogType::Error), 0) << logs.Dump();
        PlayerPrefs::CloseWithoutSaving();
        known = first;
    }
    EXPECT_GT(known, 12);
}

}  // namespace
