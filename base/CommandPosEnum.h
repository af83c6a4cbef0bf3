#pragma once
// Screen spots of the hidden debug overlay's tap sequence (corners and edge midpoints,
// clockwise from the top left). The overlay's class refers to this one enumeration.
enum class CommandPosEnum : int {
    LeftTop = 0,
    Top = 1,
    RightTop = 2,
    Right = 3,
    RightBottom = 4,
    Bottom = 5,
    LeftBottom = 6,
    Left = 7
};
