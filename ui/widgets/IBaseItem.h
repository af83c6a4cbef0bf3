#pragma once
// A list cell: first data, later data, hidden. Positions of the arguments are the cell's.
#include "engine/core/Args.h"

class IBaseItem {
public:
    virtual ~IBaseItem() = default;
    virtual void SetData(const engine::Args& args) = 0;
    virtual void Refresh(const engine::Args& args) = 0;
    virtual void Hide() = 0;
};
