#pragma once
// What the result windows' roads share: reading both runners' values, reloading the
// current level (with or without its start screen) and reporting a level start.
#include "services/tracking/CopperHearthHelper.h"

class ResultRoads {
public:
    // The value (love or weight) of the runner object by name, 0 when it is missing.
    static float RunnerValue(const char* objectName);
    // Reports the level's end to the partner tracker with both runners' values and the
    // level's coins and hits.
    static void ReportLevelEnd(CopperHearthHelper::LevelEndType endType);
    static void TrackPopup(CopperHearthHelper::PopupType type, CopperHearthHelper::PopupAction action, float multiple = 0,
                           int id = 0, int choice = 0);
    // Loads the scene of PlayerData's current level.
    static void LoadCurrentLevel(bool showStartView);
    // Loads the current level without its start screen and reports the start.
    static void StartCurrentLevel(CopperHearthHelper::LevelStartType startType);
    // Asks for the interstitial of a result window: always once the flag is set, else from
    // the remote start level on (which sets the flag). The time scale is 0 meanwhile.
    static void ShowResultInterstitial(int levelIndex, bool failed);
};
