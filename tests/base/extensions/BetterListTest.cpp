#include <gtest/gtest.h>

#include <memory>

#include "base/BetterList.h"
#include "engine/core/Time.h"

using QZFramework::BetterList;

class BetterListTest : public ::testing::Test {
protected:
    void SetUp() override {
        BetterList<int>::ResetPool();
        BetterList<std::shared_ptr<int>>::ResetPool();
        engine::Time::Reset();
        engine::Time::Advance(1.f / 60);
    }
};

TEST_F(BetterListTest, GrowthReserveAndTrimFollowThePool) {
    BetterList<int> list;
    list.Add(1);
    EXPECT_EQ(list.capacity(), 32);
    for (int i = 2; i <= 33; ++i) list.Add(i);
    EXPECT_EQ(list.capacity(), 64);

    BetterList<int> reserved;
    reserved.Reserve(100);
    EXPECT_EQ(reserved.capacity(), 192);

    BetterList<int> small;
    for (int i = 0; i < 5; ++i) small.Add(i);
    small.Trim();
    EXPECT_EQ(small.capacity(), 5);
    EXPECT_EQ(BetterList<int>::FreeArrays(32), 1);
    BetterList<int> next;
    next.Add(9);
    EXPECT_EQ(next.capacity(), 32);
    EXPECT_EQ(BetterList<int>::FreeArrays(32), 0);  // the pooled 32 was reused
}

TEST_F(BetterListTest, EditsAndTheirBounds) {
    BetterList<int> list;
    for (int i : {1, 2, 3}) list.Add(i);
    list.Insert(3, 4);   // at size: appends
    list.Insert(0, 0);
    list.RemoveAt(9);    // beyond size: nothing
    EXPECT_EQ(list.size(), 5);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[4], 4);
    EXPECT_EQ(list[5], 0);  // checked: a default, never a slot past the items
    EXPECT_TRUE(list.Remove(2));
    EXPECT_EQ(list.IndexOf(3), 2);
    EXPECT_EQ(*list.Pop(), 4);

    const std::vector<int> more{7, 8, 9};
    list.InsertRange(1, 1, &more, 10);  // takes what remains after the start
    EXPECT_EQ(list.size(), 5);
    EXPECT_EQ(list[1], 8);
    EXPECT_EQ(list[2], 9);
    EXPECT_THROW(list.InsertRange(0, 4, &more, 1), std::out_of_range);
    EXPECT_THROW(list.InsertRange(99, 0, &more, 1), std::out_of_range);

    list.Sort([](int a, int b) { return a - b; });
    EXPECT_EQ(*list.ToArray(), (std::vector<int>{0, 1, 3, 8, 9}));
    BetterList<int> empty;
    EXPECT_FALSE(empty.ToArray().has_value());
}

TEST_F(BetterListTest, HandedOutArraysNeverShareTheListsBuffer) {
    BetterList<int> first;
    for (int i = 0; i < 5; ++i) first.Add(i);
    const std::vector<int> copy = *first.ToArray();
    first.Release();                    // its buffer goes back to the pool
    BetterList<int> second;
    for (int i = 0; i < 5; ++i) second.Add(100 + i);
    second.Trim();                      // may take the same pooled array
    EXPECT_EQ(copy, (std::vector<int>{0, 1, 2, 3, 4}));
    BetterList<int> third;
    third.Reserve(5);
    third.Add(0);
    EXPECT_EQ(third[0], 0);
}

TEST_F(BetterListTest, ArraysGoBackToThePoolWithoutTheirItems) {
    auto item = std::make_shared<int>(7);
    {
        BetterList<std::shared_ptr<int>> list;
        list.Add(item);
        list.Add(item);
        list.Trim();  // a resize recycles the 32
        EXPECT_EQ(item.use_count(), 3);
        list.Release();
    }
    EXPECT_EQ(item.use_count(), 1) << "a pooled array still holds the items";
    BetterList<std::shared_ptr<int>> next;
    next.Reserve(2);
    next.Add(nullptr);
    EXPECT_EQ(next[0], nullptr);
}

TEST_F(BetterListTest, IdleOddBucketsAreEmptiedPowerOfTwoBucketsNever) {
    BetterList<int> a, b;
    for (int i = 0; i < 5; ++i) a.Add(i);
    a.Trim();                 // a 5 in use, a 32 in the pool
    a.Release();              // the 5 goes to the pool
    ASSERT_EQ(BetterList<int>::FreeArrays(5), 1);
    ASSERT_EQ(BetterList<int>::FreeArrays(32), 1);
    // One bucket is checked per frame in which the pool is used.
    for (int step = 0; step < 4; ++step) {
        for (int f = 0; f < 12000; ++f) engine::Time::Advance(1.f / 60);
        b.Reserve(1 + step);  // uses the pool in this frame
        b.Release();
    }
    EXPECT_EQ(BetterList<int>::FreeArrays(5), 0);
    EXPECT_GE(BetterList<int>::FreeArrays(32), 1);
}
