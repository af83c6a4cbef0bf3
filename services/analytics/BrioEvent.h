/*
 * Pairs an event name with loosely typed parameters in one value, and supplies constants for the
 * texts of both. The nested Name and Param types hold only compile-time constants, so they are
 * used without an instance. Nothing ties a name to its parameters or checks either text: a
 * misspelt literal compiles just as well, which is the reason to go through the constants.
 */
#pragma once
// The publisher's event vocabulary: an event name and its parameters, with the names the
// publisher's reports know. Nothing in the game sends these yet; the Facebook wrapper's
// events use the same names.
#include <any>
#include <map>
#include <string>
#include <utility>

struct BrioEvent {
    // Event names.
    struct Name {
        static constexpr const char* PlaySession = "play_session";
        static constexpr const char* GameStarted = "game_started";
        static constexpr const char* LevelAttempt = "level_attempt";
        // The texts do not follow from the identifiers: LevelStart, LevelRestart, LevelSkip and
        // LevelFail have past-tense texts, while LevelComplete stays "level_complete". Take the
        // constant rather than building the text from its name.
        static constexpr const char* LevelStart = "level_started";
        static constexpr const char* LevelRestart = "level_restarted";
        static constexpr const char* LevelSkip = "level_skipped";
        static constexpr const char* LevelFail = "level_failed";
        static constexpr const char* LevelComplete = "level_complete";
        // Here the word order differs too: the text begins with "completed".
        static constexpr const char* AllLevelsComplete = "completed_all_levels";
        static constexpr const char* RoundStarted = "round_started";
        static constexpr const char* RoundComplete = "round_complete";
        static constexpr const char* TutorialAttempt = "tutorial_attempt";
        static constexpr const char* TutorialComplete = "tutorial_complete";
        static constexpr const char* HighScore = "high_score";
        static constexpr const char* ItemUpgrade = "item_upgrade";
        static constexpr const char* CharacterUpgrade = "character_upgrade";
        static constexpr const char* UpgradePurchase = "upgrade_purchase";
        static constexpr const char* BuildingUpgrade = "building_upgrade";
        static constexpr const char* HintUsage = "hint_usage";
        static constexpr const char* SpentCredits = "spent_credits";
        static constexpr const char* Purchase = "purchase";
        static constexpr const char* ContentUnlocked = "content_unlocked";
        // Rewarded videos use the short prefix "rv_" while interstitials spell theirs out, so
        // selecting ad events by prefix needs both.
        static constexpr const char* RewardedVideoStart = "rv_start";
        static constexpr const char* RewardedVideoEnd = "rv_end";
        static constexpr const char* RewardedVideoClick = "rv_click";
        // Separate from "rv_end", so the end of a video and the granting of its reward can be
        // reported independently.
        static constexpr const char* RewardedVideoRewardReceived = "rv_reward_received";
        static constexpr const char* InterstitialStart = "interstitial_start";
        static constexpr const char* InterstitialEnd = "interstitial_end";
        static constexpr const char* InterstitialClick = "interstitial_click";
    };
    // Parameter names.
    struct Param {
        static constexpr const char* SessionCount = "session_count";
        static constexpr const char* Level = "level";
        static constexpr const char* Rank = "rank";
        // A key of its own beside "level", so one event can carry both numbers.
        static constexpr const char* UpgradeLevel = "upgrade_level";
        static constexpr const char* Tutorial = "tutorial";
        static constexpr const char* Item = "item";
        static constexpr const char* Upgrade = "upgrade";
        static constexpr const char* Character = "character";
        static constexpr const char* Building = "building";
        static constexpr const char* Score = "score";
        static constexpr const char* Success = "success";
        // Distinct from "currency" below; as the map holds a key once, two separate keys let an
        // event name both.
        static constexpr const char* VirtualCurrencyName = "virtual_currency_name";
        static constexpr const char* NumAttempts = "num_attempts";
        static constexpr const char* TestGroup = "test_group";
        static constexpr const char* ProductIdentifier = "product_identifier";
        static constexpr const char* Currency = "currency";
        static constexpr const char* Price = "price";
        static constexpr const char* Quantity = "quantity";
        static constexpr const char* OrderId = "order_id";
        static constexpr const char* Content = "content";
        static constexpr const char* ContentId = "content_id";
        static constexpr const char* Result = "result";
        static constexpr const char* Placement = "placement";
        static constexpr const char* Cost = "cost";
        static constexpr const char* Step = "step";
    };

    std::string EventName;
    // std::any remembers the exact type stored: a bare literal goes in as const char*, not
    // std::string, and 3 as int. A reader must any_cast to that same type, or the cast fails.
    std::map<std::string, std::any> EventParams;

    // Explicit, so a plain string never turns into an event unnoticed. Both arguments are taken by
    // value and moved into the members, which spares a copy when the caller passes temporaries.
    explicit BrioEvent(std::string eventName, std::map<std::string, std::any> eventParams = {})
        : EventName(std::move(eventName)), EventParams(std::move(eventParams)) {}
};
