// Which element a touch lands on: draw order decides (canvases by sorting order, later siblings
// over earlier ones, children over parents), and only raycast-target graphics of active objects
// that no canvas group makes transparent take touches.
#include "UiTestWorld.h"

#include "engine/ui/ScrollRect.h"

namespace uitest {
namespace {

using HitTest = UiWorld;

// Points are measured from the canvas centre. A covers x -100..100 and B covers -50..150, so x 20
// lies in both and x -80 in A alone. Moving B to sibling index 0 puts it behind A, and the next
// query must already see the new order.
TEST_F(HitTest, LaterSiblingCoversEarlierOne) {
    GameObject* canvas = MakeCanvas();
    GameObject* a = MakeImage("A", canvas, {0, 0}, {200, 200});
    GameObject* b = MakeImage("B", canvas, {50, 0}, {200, 200});
    EXPECT_EQ(ui.UiHit(At({20, 0})), b);
    EXPECT_EQ(ui.UiHit(At({-80, 0})), a) << "only A covers this point";
    b->transform.SetSiblingIndex(0);
    EXPECT_EQ(ui.UiHit(At({20, 0})), a);
}

// The child reaches 50 from the centre and the parent 200, so x 150 falls through to the parent.
// Uncle spans 250..350, clear of the parent, and is hit on its own.
TEST_F(HitTest, ChildCoversItsParentEvenWhenTheParentComesLater) {
    GameObject* canvas = MakeCanvas();
    GameObject* parent = MakeImage("Parent", canvas, {0, 0}, {400, 400});
    GameObject* child = MakeImage("Child", parent, {0, 0}, {100, 100});
    GameObject* uncle = MakeImage("Uncle", canvas, {300, 0}, {100, 100});
    EXPECT_EQ(ui.UiHit(At({0, 0})), child);
    EXPECT_EQ(ui.UiHit(At({150, 0})), parent);
    EXPECT_EQ(ui.UiHit(At({300, 0})), uncle);
}

// The front canvas is created first, so going by creation order would give the wrong answer. The
// sorting order and the enabled flag are then changed between queries, and each query has to use
// the current values instead of an order fixed at creation.
TEST_F(HitTest, HigherSortingOrderCanvasWinsWhateverTheCreationOrder) {
    GameObject* front = MakeCanvas("Front", 5);
    GameObject* back = MakeCanvas("Back", 0);
    GameObject* onFront = MakeImage("OnFront", front, {0, 0}, {100, 100});
    GameObject* onBack = MakeImage("OnBack", back, {0, 0}, {100, 100});
    EXPECT_EQ(ui.UiHit(At({0, 0})), onFront);
    back->GetComponent<Canvas>()->sortingOrder = 9;
    EXPECT_EQ(ui.UiHit(At({0, 0})), onBack);
    back->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(ui.UiHit(At({0, 0})), onFront) << "a disabled canvas takes no touches";
}

// Label and Empty are later siblings than Top and cover the same area, yet neither may take the
// touch: one has its raycastTarget off, the other has nothing to draw. The test then takes the
// remaining images out one at a time, through the raycast flag, the active state and the
// component's enabled state, until no object is left at the centre.
TEST_F(HitTest, ElementsThatDoNotTakeTouchesAreTransparent) {
    GameObject* canvas = MakeCanvas();
    GameObject* below = MakeImage("Below", canvas, {0, 0}, {300, 300});
    GameObject* top = MakeImage("Top", canvas, {0, 0}, {300, 300});
    GameObject* label = MakeRect("Label", canvas, {0, 0}, {300, 300});
    label->AddComponent<Text>()->raycastTarget = false;
    MakeRect("Empty", canvas, {0, 0}, {300, 300});  // no graphic at all

    EXPECT_EQ(ui.UiHit(At({0, 0})), top);
    top->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui.UiHit(At({0, 0})), below);
    // Switched back on so that the inactive object alone explains the next result.
    top->GetComponent<Image>()->raycastTarget = true;
    top->SetActive(false);
    EXPECT_EQ(ui.UiHit(At({0, 0})), below);
    below->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(ui.UiHit(At({0, 0})), nullptr);
    // The images reach 150 from the centre, so x 400 is over bare canvas, which is not a hit
    // itself.
    EXPECT_EQ(ui.UiHit(At({400, 0})), nullptr);
}

// A blocking group is the starting state, so the first click reaches the button and shows that the
// listener works. Clearing blocksRaycasts on the panel must then take the panel and everything in
// it out of hit testing, leaving the background as the hit.
TEST_F(HitTest, GroupThatDoesNotBlockRaycastsLetsTouchesThroughAllItsChildren) {
    GameObject* canvas = MakeCanvas();
    GameObject* background = MakeImage("Background", canvas, {0, 0}, {1000, 1000});
    GameObject* panel = MakeImage("Panel", canvas, {0, 0}, {600, 600});
    GameObject* button = MakeImage("Button", panel, {0, 0}, {200, 100});
    int clicks = 0;
    button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    auto* group = panel->AddComponent<CanvasGroup>();

    Click(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    group->blocksRaycasts = false;
    EXPECT_EQ(ui.UiHit(At({0, 0})), background);
    // x 250 is inside the panel, which reaches 300, but outside the button, which reaches 100.
    // This point tests the image on the same object as the group.
    EXPECT_EQ(ui.UiHit(At({250, 0})), background) << "the panel's own image lets touches through too";
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.IsClickable(button));
}

// Fading does not let touches through: the popup at half alpha still takes the click meant for the
// button behind it. IsClickable has to agree with what a real click does, so it is false while the
// button is covered and true once the popup is inactive.
TEST_F(HitTest, OpaquePanelBlocksTouchesToWhatIsBehindIt) {
    GameObject* canvas = MakeCanvas();
    GameObject* button = MakeImage("Button", canvas, {0, 0}, {200, 100});
    int clicks = 0;
    button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    GameObject* popup = MakeImage("Popup", canvas, {0, 0}, {800, 800});
    popup->AddComponent<CanvasGroup>()->alpha = 0.5f;

    Click(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ui.IsPointerOverUI());
    EXPECT_FALSE(ui.IsClickable(button)) << "covered by the popup";
    popup->SetActive(false);
    EXPECT_TRUE(ui.IsClickable(button));
}

// The viewport spans y -100..100 and the row 50..250, so only 50..100 of the row can be touched. y
// 80 is in that strip. y 150 is the row's own centre but outside the mask, and since the viewport
// has no graphic, nothing is hit there.
TEST_F(HitTest, RectMaskClipsTouchesToItsRect) {
    GameObject* canvas = MakeCanvas();
    GameObject* viewport = MakeRect("Viewport", canvas, {0, 0}, {200, 200});
    viewport->AddComponent<RectMask2D>();
    GameObject* row = MakeImage("Row", viewport, {0, 150}, {200, 200});  // half outside, above
    EXPECT_EQ(ui.UiHit(At({0, 80})), row);
    EXPECT_EQ(ui.UiHit(At({0, 150})), nullptr);
}

// Each table row builds a parent, a middle object without a group and a child, then checks the
// child's combined state by two routes: EffectiveGroupState for the one object, and the nodes of
// the UI tree. Both must give the same answer, so a change to the inheritance rule has to be made
// for both.
TEST_F(UiWorld, CanvasGroupsMultiplyAlphaAndAndTheirFlagsDownTheTree) {
    // Fields starting with p are set on the parent's group. Those starting with c are set on the
    // child's group and are used only when childGroup is true. The last three fields are the
    // expected result for the child. For example, alphas of 0.5 and 0.5 give 0.25, but a child
    // that ignores its parents keeps its own 0.5 under a parent of 0.2.
    struct Row {
        const char* what;
        float pa;
        bool pi, pb;
        bool childGroup;
        float ca;
        bool ci, cb, cIgnore;
        float alpha;
        bool interactable, blocks;
    } rows[] = {
        {"no child group", 0.5f, true, true, false, 1, true, true, false, 0.5f, true, true},
        {"alphas multiply", 0.5f, true, true, true, 0.5f, true, true, false, 0.25f, true, true},
        {"parent not interactable", 1, false, true, true, 1, true, true, false, 1, false, true},
        {"child not interactable", 1, true, true, true, 1, false, true, false, 1, false, true},
        {"parent passes touches", 1, true, false, true, 1, true, true, false, 1, true, false},
        {"child ignores parents", 0.2f, false, false, true, 0.5f, true, true, true, 0.5f, true, true},
        {"ignoring keeps its own flags", 0.2f, true, true, true, 0.5f, false, false, true, 0.5f, false, false},
    };
    GameObject* canvas = MakeCanvas();
    for (const Row& r : rows) {
        GameObject* parent = MakeRect("P", canvas, {0, 0}, {10, 10});
        // The object in between has no CanvasGroup, so the state must pass through it unchanged
        // instead of stopping at the direct parent.
        GameObject* mid = MakeRect("M", parent, {0, 0}, {10, 10});
        GameObject* child = MakeImage("C", mid, {0, 0}, {10, 10});
        auto* pg = parent->AddComponent<CanvasGroup>();
        pg->alpha = r.pa;
        pg->interactable = r.pi;
        pg->blocksRaycasts = r.pb;
        if (r.childGroup) {
            auto* cg = child->AddComponent<CanvasGroup>();
            cg->alpha = r.ca;
            cg->interactable = r.ci;
            cg->blocksRaycasts = r.cb;
            cg->ignoreParentGroups = r.cIgnore;
        }
        const UiGroupState s = EffectiveGroupState(child);
        EXPECT_FLOAT_EQ(s.alpha, r.alpha) << r.what;
        EXPECT_EQ(s.interactable, r.interactable) << r.what;
        EXPECT_EQ(s.blocksRaycasts, r.blocks) << r.what;
        // The per-frame tree inherits the same way.
        bool found = false;
        for (const UiNode& n : ui.Tree().Nodes())
            if (n.object == child) {
                found = true;
                EXPECT_FLOAT_EQ(n.groups.alpha, r.alpha) << r.what;
                EXPECT_EQ(n.groups.interactable, r.interactable) << r.what;
                EXPECT_EQ(n.groups.blocksRaycasts, r.blocks) << r.what;
            }
        // Without this check the loop above would pass silently if the child had no node in the
        // tree.
        EXPECT_TRUE(found) << r.what;
        // Removes the whole branch at once, so the next row starts from a canvas with no
        // leftovers. The parent, mid and child pointers must not be used after this.
        engine.world.DestroyImmediate(parent);
    }
}

}  // namespace
}  // namespace uitest
