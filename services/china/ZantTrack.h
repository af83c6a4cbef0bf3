#pragma once
// The China edition's second tracker. Its reports are not wired to any service: every
// operation does nothing, and nothing in the game calls them.
#include <string>

#include "services/tracking/TimeRecord.h"

class ZantTrack {
public:
    static inline TimeRecord LevelTime;

    static void LevelStart(int id) {}
    static void LevelEnd(int id, int endtype) {}
    static void LevelComplete() {}
    static void ShowRewardVideo(const std::string& sceneId) {}
    static void ClickRewardVideo(const std::string& sceneId) {}
    static void GetResource(int resType, float value, int resSource) {}
    static void CostResource(int resType, float value) {}
    static void WithDraw(const std::string& taskId, float value) {}
};
