#pragma once
// The device facts of the partner tracker's "$install" record ("$props").
#include <string>
#include <vector>

#include "engine/core/Args.h"
#include "engine/core/Json.h"

class CopperHearthProps {
public:
    static engine::Json Collect();
    // The eight values of the "deviceinfo" event.
    static engine::Args DeviceInfo();
    // Format numbers as runs of consecutive numbers in upper-case hexadecimal: a run is
    // its first number, then "-" and its length when it has two or more; runs joined by
    // "|". {1, 2, 3, 4, 10, 12} gives "1-4|A|C".
    static std::string FormatRuns(const std::vector<int>& formats);
};
