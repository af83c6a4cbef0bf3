/*
 * Pins down the seven reminders AddCommonLocalNotifications schedules: their texts, their order
 * and the seconds each waits, which depend on the local time of day. SetLocal fixes the clock,
 * Schedule sends the reminders and takes the recorded calls apart into Sent entries, and Waits
 * keeps the seconds for comparison. The clock has to be set before Schedule, since the waits are
 * counted from it.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "tests/native/NativeTestBase.h"

namespace {

struct Sent {
    std::string text;
    long long seconds;
};

class QZNativeRemindersTest : public NativeTestBase {
protected:
    void SetLocal(int hour, int minute, int second, int millisecond = 0) {
        engine::DateTime t;
        t.year = 2026;
        t.month = 3;
        t.day = 31;  // the month ends inside the week of reminders
        t.hour = hour;
        t.minute = minute;
        t.second = second;
        t.millisecond = millisecond;
        // FromLocal reads the fields in the zone in force, so a changed zone has to be set before
        // this runs.
        engine::WallClock::Set(engine::WallClock::FromLocal(t));
    }

    std::vector<Sent> Schedule(const std::string& first = "A", const std::string& second = "B", const std::string& third = "C") {
        fake->ClearCalls();
        Bridge()->AddCommonLocalNotifications(first, second, third);
        std::vector<Sent> out;
        for (const auto& call : fake->BridgeCalls(50)) {
            // "text|seconds|clearAll|sound"
            const std::string p = call.param();
            // For "A|86400|0|notifi.mp3" the bars are at 1, 7 and 9, which gives the text "A" and
            // the seconds "86400". The cut is at the first bar, so a text passed to Schedule must
            // not contain one.
            const auto a = p.find('|'), b = p.find('|', a + 1), c = p.find('|', b + 1);
            EXPECT_EQ(p.substr(b + 1), "0|notifi.mp3") << p;
            const std::string seconds = p.substr(a + 1, b - a - 1);
            // A fraction or an exponent has to fail here, because stoll would quietly stop reading
            // at it.
            EXPECT_EQ(seconds.find_first_not_of("0123456789"), std::string::npos) << p;
            out.push_back({p.substr(0, a), std::stoll(seconds)});
            (void)c;
        }
        return out;
    }

    static std::vector<long long> Waits(const std::vector<Sent>& sent) {
        std::vector<long long> w;
        for (const auto& s : sent) w.push_back(s.seconds);
        return w;
    }
};

constexpr long long H = 3600;
constexpr long long D = 86400;

TEST_F(QZNativeRemindersTest, WaitsTravelAsPlainDigits) {
    // A default stream would write 1e7 as "1e+07"; the wait has to be spelled out, while a
    // fraction such as 2.5 is kept.
    for (const auto& [seconds, text] : std::vector<std::pair<float, std::string>>{
             {600000.f, "600000"}, {86400.f, "86400"}, {1e7f, "10000000"}, {0.f, "0"}, {2.5f, "2.5"}}) {
        fake->ClearCalls();
        Bridge()->AddLocalNotification("t", seconds, false, "s");
        ASSERT_EQ(fake->BridgeCalls(50).size(), 1u);
        EXPECT_EQ(fake->BridgeCalls(50)[0].param(), "t|" + text + "|0|s");
    }
}

TEST_F(QZNativeRemindersTest, SevenRemindersInOrderWithTheirTexts) {
    SetLocal(10, 0, 0);
    const auto sent = Schedule();
    ASSERT_EQ(sent.size(), 7u);
    const std::vector<std::string> texts = {"A", "B", "B", "B", "C", "C", "C"};
    for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i].text, texts[i]);
    EXPECT_EQ(fake->Actions(), std::vector<int>(7, 50));
}

TEST_F(QZNativeRemindersTest, WaitsByTimeOfDay) {
    struct Case {
        int h, m, s, ms;
        std::vector<long long> waits;
    };
    // The order is the first reminder, three noons, then three evenings, not the order in which
    // they fall due. From 10:00, 2 * D + 2 * H is 12:00 two days on and 3 * D + 8 * H is 18:00
    // three days on. Rows sit on both sides of 06:00 and 23:00: 05:59:59.5 still counts as early
    // morning, and its 16 hours and half a second to 22:00 are cut to 16 * H.
    const std::vector<Case> cases = {
        // Daytime: a day from now, then noons of days 2, 4, 6 and evenings of days 3, 5, 7.
        {10, 0, 0, 0, {D, 2 * D + 2 * H, 4 * D + 2 * H, 6 * D + 2 * H, 3 * D + 8 * H, 5 * D + 8 * H, 7 * D + 8 * H}},
        {6, 0, 0, 0, {D, 2 * D + 6 * H, 4 * D + 6 * H, 6 * D + 6 * H, 3 * D + 12 * H, 5 * D + 12 * H, 7 * D + 12 * H}},
        {22, 59, 59, 0, {D, 2 * D - 11 * H + 1, 4 * D - 11 * H + 1, 6 * D - 11 * H + 1, 3 * D - 5 * H + 1, 5 * D - 5 * H + 1,
                         7 * D - 5 * H + 1}},
        // Early morning: 22:00 today, and every other reminder a day earlier.
        {5, 0, 0, 0, {61200, D + 7 * H, 3 * D + 7 * H, 5 * D + 7 * H, 2 * D + 13 * H, 4 * D + 13 * H, 6 * D + 13 * H}},
        {0, 0, 0, 0, {22 * H, D + 12 * H, 3 * D + 12 * H, 5 * D + 12 * H, 2 * D + 18 * H, 4 * D + 18 * H, 6 * D + 18 * H}},
        // Fractions of a second are cut.
        {5, 59, 59, 500, {16 * H, D + 6 * H, 3 * D + 6 * H, 5 * D + 6 * H, 2 * D + 12 * H, 4 * D + 12 * H, 6 * D + 12 * H}},
        // Late evening: 22:00 tomorrow, the rest as in daytime.
        {23, 30, 0, 0, {81000, 131400, 304200, 477000, 239400, 412200, 585000}},
        {23, 0, 0, 0, {23 * H, 2 * D - 11 * H, 4 * D - 11 * H, 6 * D - 11 * H, 3 * D - 5 * H, 5 * D - 5 * H, 7 * D - 5 * H}},
    };
    for (const auto& c : cases) {
        SetLocal(c.h, c.m, c.s, c.ms);
        EXPECT_EQ(Waits(Schedule()), c.waits) << c.h << ":" << c.m << ":" << c.s << "." << c.ms;
    }
}

TEST_F(QZNativeRemindersTest, WaitsFollowTheLocalClockNotUtc) {
    // 05:00 in a zone eight hours ahead is 21:00 UTC of the day before.
    engine::WallClock::SetZone(8 * 3600, "CST");
    SetLocal(5, 0, 0);
    // By UTC it would be daytime and the first wait would be D. The expected 61200 is 17 hours,
    // from 05:00 to 22:00 local.
    EXPECT_EQ(engine::WallClock::UtcNow().hour, 21);
    EXPECT_EQ(Waits(Schedule()),
              (std::vector<long long>{61200, D + 7 * H, 3 * D + 7 * H, 5 * D + 7 * H, 2 * D + 13 * H, 4 * D + 13 * H, 6 * D + 13 * H}));
}

TEST_F(QZNativeRemindersTest, EachReminderPicksItsOwnAlternative) {
    SetLocal(10, 0, 0);
    std::set<std::string> picked;
    for (int i = 0; i < 20; ++i) {
        const auto sent = Schedule("x", "p|||q", "");
        ASSERT_EQ(sent.size(), 7u);
        EXPECT_EQ(sent[0].text, "x");
        // Entries 1 to 3 carry the second text and 4 to 6 the third. Twenty rounds give 60 draws,
        // enough to see both "p" and "q". An empty third text is still sent as a reminder.
        for (int j = 1; j < 4; ++j) picked.insert(sent[j].text);
        for (int j = 4; j < 7; ++j) EXPECT_EQ(sent[j].text, "");
    }
    EXPECT_EQ(picked, (std::set<std::string>{"p", "q"}));
}

}  // namespace
