/*
 * Arranges children in equal cells. GridSize settles the column and row counts, which
 * PreferredSize turns into a size and SetLayout into positions. SetLayout aligns the block of
 * occupied cells within the padding, then places each child by its index.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Division rounded up, for counts of zero or more: 7 children in rows of 3 need 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

// Both results are at least 1, even for no children, so callers can divide by them.
void GridLayoutGroup::GridSize(int n, int& columns, int& rows) const {
    const int count = std::max(1, constraintCount_);
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = count;
        rows = std::max(1, CeilDiv(n, columns));
        return;
    }
    if (constraint_ == Constraint::FixedRowCount) {
        rows = count;
        columns = std::max(1, CeilDiv(n, rows));
        return;
    }
    RectTransform* rt = rectTransform();
    Vector2 size = rt ? rt->rect().size() : Vector2(0, 0);
    if (startAxis_ == Axis::Horizontal) {
        // n cells have only n - 1 gaps, so one spacing is added before dividing. Width 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns; the 0.001 keeps an exact fit
        // from rounding down to 2.
        float room = size.x - static_cast<float>(padding_.horizontal()) + spacing_.x + 0.001f;
        // The lower bound on the divisor avoids dividing by zero when cell and spacing cancel out.
        columns = std::max(1, static_cast<int>(std::floor(room / std::max(1e-3f, cellSize_.x + spacing_.x))));
        rows = std::max(1, CeilDiv(n, columns));
    } else {
        float room = size.y - static_cast<float>(padding_.vertical()) + spacing_.y + 0.001f;
        rows = std::max(1, static_cast<int>(std::floor(room / std::max(1e-3f, cellSize_.y + spacing_.y))));
        columns = std::max(1, CeilDiv(n, rows));
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(LayoutChildren().size());
    int columns = 1, rows = 1;
    GridSize(n, columns, rows);
    // GridSize reports at least one cell, so an empty grid is reset to leave only the padding.
    if (n == 0) columns = rows = 0;
    auto span = [](int cells, float cell, float gap) { return cells <= 0 ? 0.f : cells * cell + (cells - 1) * gap; };
    return {span(columns, cellSize_.x, spacing_.x) + static_cast<float>(padding_.horizontal()),
            span(rows, cellSize_.y, spacing_.y) + static_cast<float>(padding_.vertical())};
}

void GridLayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 1, rows = 1;
    GridSize(n, columns, rows);
    // Cells actually used along each direction.
    int usedX = startAxis_ == Axis::Horizontal ? std::min(columns, n) : std::min(columns, CeilDiv(n, rows));
    // Four children filled vertically under a fixed count of 3 columns make 2 rows and fill only 2
    // columns, so usedX is 2 and the alignment ignores the empty third.
    int usedY = startAxis_ == Axis::Horizontal ? std::min(rows, CeilDiv(n, columns)) : std::min(rows, n);
    const Vector2 size = rt->rect().size();
    const Vector2 align = AlignmentFactors();
    float blockW = usedX * cellSize_.x + (usedX - 1) * spacing_.x;
    float blockH = usedY * cellSize_.y + (usedY - 1) * spacing_.y;
    float startX = padding_.left + (size.x - padding_.horizontal() - blockW) * align.x;
    float startY = padding_.top + (size.y - padding_.vertical() - blockH) * align.y;
    // Relies on the enum values: odd corners are on the right, and 2 and 3 are at the bottom.
    const int corner = static_cast<int>(startCorner_);
    for (int i = 0; i < n; ++i) {
        int x = startAxis_ == Axis::Horizontal ? i % columns : i / rows;
        int y = startAxis_ == Axis::Horizontal ? i / columns : i % rows;
        // Mirrors within the occupied cells: with usedX 3, column 0 becomes column 2.
        if (corner % 2 == 1) x = usedX - 1 - x;
        if (corner / 2 == 1) y = usedY - 1 - y;
        Place(children[static_cast<std::size_t>(i)], startX + x * (cellSize_.x + spacing_.x), startY + y * (cellSize_.y + spacing_.y),
              cellSize_.x, cellSize_.y);
    }
}

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
    t.Field("cellSize", &GridLayoutGroup::cellSize_)
        .Field("spacing", &GridLayoutGroup::spacing_)
        .Field("startCorner", &GridLayoutGroup::startCorner_)
        .Field("startAxis", &GridLayoutGroup::startAxis_)
        .Field("constraint", &GridLayoutGroup::constraint_)
        .Field("constraintCount", &GridLayoutGroup::constraintCount_);
}

ENGINE_REGISTER_COMPONENT(GridLayoutGroup, LayoutGroup) { GridLayoutGroup::Reflect(t); }

}  // namespace engine
