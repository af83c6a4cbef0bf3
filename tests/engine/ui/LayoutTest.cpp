/*
 * Checks where layout groups put their children and how large they become. Each test builds a
 * container without an image, adds a group and children, runs a layout pass and then compares
 * insets measured from the container's upper-left corner. The pass has to come after the settings
 * and before the measurements. Two tests rebuild one container directly, while the row goes
 * through the canvas update that a normal frame uses.
 */
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

class LayoutTest : public uitest::UiTest {
protected:
    // The cast is unchecked; it holds because Element gives its objects a RectTransform.
    static RectTransform* R(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
    // Upper-left corner of a child in its parent's space, measured from the parent's
    // upper-left corner (x right, y down).
    static Vector2 Inset(GameObject* child) {
        // The local position is that of the pivot, so adding the rectangle's own edge gives the
        // corner. With centre pivots, a child 100 wide at local x -90 has its left edge at -140;
        // in a parent 300 wide, whose left edge is -150, the inset is 10. The y difference is
        // taken the other way round so that it grows downwards. The child must have a
        // RectTransform as its parent.
        RectTransform* c = R(child);
        RectTransform* p = c->parentRect();
        Vector2 topLeft{c->localPosition().x + c->rect().xMin(), c->localPosition().y + c->rect().yMax()};
        return {topLeft.x - p->rect().xMin(), p->rect().yMax() - topLeft.y};
    }
};

TEST_F(LayoutTest, VerticalListWithASizeFitterGrowsWithItsCells) {
    // The height starts at 10, far from the expected 200, so only the fitter can make the check
    // pass.
    GameObject* content = Element("Content", root(), {500, 1000}, {300, 10}, false);
    auto* list = content->AddComponent<engine::VerticalLayoutGroup>();
    list->SetPadding({10, 10, 5, 5});
    list->SetSpacing(20);
    list->SetChildForceExpandHeight(false);
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    std::vector<GameObject*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(Element("Cell" + std::to_string(i), content->transform(), {0, 0}, {100, 50}));
    // Neither the inactive cell nor the one that ignores layout may take up space; either would
    // add 70 to the height, its own 50 and a gap of 20.
    GameObject* hidden = Element("Hidden", content->transform(), {0, 0}, {100, 50});
    hidden->SetActive(false);
    GameObject* loose = Element("Loose", content->transform(), {0, 0}, {100, 50});
    loose->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);

    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(R(content));
    EXPECT_NEAR(R(content)->rect().height, 5 + 3 * 50 + 2 * 20 + 5, 1e-3);
    for (int i = 0; i < 3; ++i) {
        Vector2 inset = Inset(cells[i]);
        EXPECT_NEAR(inset.x, 10, 1e-3) << i;
        // Each cell starts 50 + 20 below the previous one, giving 5, 75 and 145.
        EXPECT_NEAR(inset.y, 5 + i * 70, 1e-3) << i;
    }
}

TEST_F(LayoutTest, HorizontalRowCentresItsChildren) {
    GameObject* row = Element("Row", root(), {500, 500}, {500, 100}, false);
    auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
    group->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    group->SetChildForceExpandWidth(false);
    group->SetSpacing(10);
    GameObject* a = Element("A", row->transform(), {0, 0}, {100, 40});
    GameObject* b = Element("B", row->transform(), {0, 0}, {100, 60});
    engine::Canvas::ForceUpdateCanvases();  // the frame runs this after LateUpdate
    EXPECT_NEAR(Inset(a).x, 145, 1e-3);  // (500 - 210) / 2
    EXPECT_NEAR(Inset(b).x, 255, 1e-3);
    // Across the row each child is centred by its own height: (100 - 40) / 2 and (100 - 60) / 2.
    EXPECT_NEAR(Inset(a).y, 30, 1e-3);
    EXPECT_NEAR(Inset(b).y, 20, 1e-3);
}

TEST_F(LayoutTest, GridFillsRowsFromItsStartCorner) {
    GameObject* grid = Element("Grid", root(), {500, 500}, {340, 400}, false);
    auto* g = grid->AddComponent<engine::GridLayoutGroup>();
    g->SetCellSize({100, 80});
    g->SetSpacing({20, 10});
    std::vector<GameObject*> cells;
    // The size of 1 x 1 is a throwaway; the grid overwrites it with the cell size, as checked
    // below.
    for (int i = 0; i < 5; ++i) cells.push_back(Element(std::to_string(i + 1), grid->transform(), {0, 0}, {1, 1}));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(R(grid));
    int columns = 0, rows = 0;
    g->GridSize(5, columns, rows);
    EXPECT_EQ(columns, 3);  // (340 + 20) / 120
    EXPECT_EQ(rows, 2);
    // The fifth cell is in column 1 of row 1, so it is offset by one step of 100 + 20 across and
    // 80 + 10 down.
    EXPECT_EQ(Inset(cells[4]), Vector2(120, 90));
    EXPECT_EQ(R(cells[4])->rect().size(), Vector2(100, 80));

    g->SetStartCorner(engine::GridLayoutGroup::Corner::UpperRight);
    g->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    g->SetConstraintCount(2);
    // The changed settings reach the children only through another layout pass.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(R(grid));
    // With two columns filled from the right, the first cell takes the right column at 120 and the
    // second the left one at 0. The block itself stays at the container's left edge, although the
    // container is 340 wide.
    EXPECT_EQ(Inset(cells[0]), Vector2(120, 0));
    EXPECT_EQ(Inset(cells[1]), Vector2(0, 0));
    EXPECT_EQ(Inset(cells[4]), Vector2(120, 180));
    // Five cells in two columns need three rows: 2 * 100 + 20 across and 3 * 80 + 2 * 10 down.
    EXPECT_EQ(g->PreferredSize(), Vector2(220, 260));
}

}  // namespace
