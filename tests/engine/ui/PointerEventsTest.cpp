// Pointer events as the event system delivers them: clicks, bubbling to the control that
// handles them, enter and exit, drags, and the fall-back to 3D objects.
#include "UiTestWorld.h"

#include "engine/ui/ScrollRect.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using PointerEvents = UiWorld;

TEST_F(PointerEvents, ClickIsDownAndUpOnTheSameElement) {
    GameObject* canvas = MakeCanvas();
    // On the 1080x1920 screen A covers x 290..390 and B x 690..790, with 300 pixels of empty
    // canvas between them, so one move is enough to change the hovered element.
    MakeImage("A", canvas, {-200, 0}, {100, 100})->AddComponent<PointerLog>();
    MakeImage("B", canvas, {200, 0}, {100, 100})->AddComponent<PointerLog>();

    // The press itself brings the pointer here, so the Enter is delivered ahead of the Down in
    // that first frame.
    Click(At({-200, 0}));
    EXPECT_THAT(Journal(), ElementsAre("A.Enter", "A.Down", "A.Up", "A.Click"));

    // Only the journal is reset, not the pointer: it still rests on A after the release, which is
    // why the next list starts with A.Down and has no second A.Enter.
    Journal().clear();
    Press(At({-200, 0}));
    MoveTo(At({200, 0}));
    Release(At({200, 0}));
    // The drag goes to the pressed object; the release elsewhere is no click for either.
    EXPECT_THAT(Journal(), ElementsAre("A.Down", "A.Exit", "B.Enter", "A.Drag", "A.Up"));
}

TEST_F(PointerEvents, ClickOnALabelReachesTheButtonAroundIt) {
    GameObject* canvas = MakeCanvas();
    GameObject* buttonGo = MakeImage("Button", canvas, {0, 0}, {300, 100});
    auto* button = buttonGo->AddComponent<Button>();
    MakeRect("Label", buttonGo, {0, 0}, {200, 50})->AddComponent<Text>()->text = "Play";
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Click(At({0, 0}));  // lands on the label, which takes touches
    EXPECT_EQ(ui.UiHit(At({0, 0}))->name, "Label");
    EXPECT_EQ(clicks, 1);
    // The label reaches 100 units to each side of the centre and the button 150, so an offset of
    // 140 misses the label and hits the button itself.
    Click(At({140, 0}));  // the button's own image
    EXPECT_EQ(clicks, 2);

    // The old counter must stay at 2 once its listener is cleared, while the listener added
    // afterwards gets the click.
    button->onClick.ClearListeners();
    int replaced = 0;
    button->onClick.AddListener([&] { ++replaced; });
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(replaced, 1);
}

TEST_F(PointerEvents, NonInteractableButtonIgnoresClicksButStillSwallowsThem) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeImage("Panel", canvas, {0, 0}, {600, 600});
    // The log on the panel would note a Down or a Click if the disabled button let either bubble
    // up to its parent.
    panel->AddComponent<PointerLog>();
    GameObject* buttonGo = MakeImage("Button", panel, {0, 0}, {200, 100});
    auto* button = buttonGo->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    button->interactable = false;
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    // Calling Press directly skips the pointer, so this shows that the button checks interactable
    // itself.
    button->Press();
    EXPECT_EQ(clicks, 0);
    // Enter is the one hook that arrives, because hovering a child also enters the objects above
    // it.
    EXPECT_THAT(Journal(), ElementsAre("Panel.Enter")) << "the click does not fall through to the panel";

    // The button's own flag goes back on first, so that the group is the only thing left that can
    // block the next click.
    button->interactable = true;
    auto* group = panel->AddComponent<CanvasGroup>();
    group->interactable = false;
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 0) << "a non-interactable group above disables the button";
    group->interactable = true;
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, EnterAndExitFollowThePointerThroughTheHierarchy) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeImage("Panel", canvas, {0, 0}, {600, 300});
    panel->AddComponent<PointerLog>();
    MakeImage("Icon", panel, {-200, 0}, {100, 100})->AddComponent<PointerLog>();
    MakeImage("Other", canvas, {0, 500}, {100, 100})->AddComponent<PointerLog>();

    // The panel covers x 240..840 and the icon x 290..390; the first point, x 740, is on the panel
    // alone.
    MoveTo(At({200, 0}));
    MoveTo(At({-200, 0}));  // into a child: the parent stays entered
    MoveTo(At({200, 0}));
    // This jumps from the panel straight to Other in one frame, and the old object's Exit has to
    // come before the new one's Enter.
    MoveTo(At({0, 500}));
    MoveTo(At({0, 800}));  // nothing there
    EXPECT_THAT(Journal(), ElementsAre("Panel.Enter", "Icon.Enter", "Icon.Exit", "Panel.Exit", "Other.Enter", "Other.Exit"));
}

TEST_F(PointerEvents, LiftedFingerHoversNothingOnTouchScreens) {
    // The platform is set before any pointer input, since it decides whether a pointer that is not
    // pressed can hover.
    engine.app.platform = Platform::Android;
    GameObject* canvas = MakeCanvas();
    MakeImage("A", canvas, {0, 0}, {100, 100})->AddComponent<PointerLog>();
    MoveTo(At({0, 0}));
    Click(At({0, 0}));
    // The closing A.Exit is the difference from a mouse click: lifting the finger ends the hover
    // although its last point still lies on A.
    EXPECT_THAT(Journal(), ElementsAre("A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"));
}

TEST_F(PointerEvents, DragPastTheThresholdOnAScrollViewCancelsTheButtonPress) {
    GameObject* canvas = MakeCanvas();
    GameObject* view = MakeImage("View", canvas, {0, 0}, {400, 400});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = MakeRect("Content", view, {0, 0}, {400, 1200});
    // The content is 1200 high in a view of 400, which leaves 800 to scroll; a normalized position
    // of 0.5 puts 400 of that on either side and the row in the middle of the view.
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    scroll->normalizedPosition = {0, 0.5f};  // the content's middle row under the view's centre
    GameObject* row = MakeImage("Row", content, {0, 0}, {400, 100});
    int clicks = 0;
    row->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // One frame lets the scroll view place its content, so that the position read next is the
    // settled one and not the value from MakeRect.
    Frame();
    const float before = content->GetComponent<RectTransform>()->anchoredPosition.y;

    Press(At({0, 0}));
    MoveTo(At({0, 4}));  // under the threshold: still a click
    Release(At({0, 4}));
    EXPECT_EQ(clicks, 1);

    // The content moves along with the drag and the row with it, so where the finger lifts does
    // not rule out a click; the drag itself has to cancel the press.
    Press(At({0, 0}));
    MoveTo(At({0, 30}));
    MoveTo(At({0, 60}));
    Release(At({0, 60}));
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(content->GetComponent<RectTransform>()->anchoredPosition.y, before) << "the content followed the drag";
}

// A 3D object stands in for whatever the physics raycast finds.
TEST_F(PointerEvents, TouchesMissingTheUiGoToTheWorldObjectUnderThePointer) {
    GameObject* cube = engine.world.CreateObject("Cube");
    cube->AddComponent<PointerLog>();
    // Everything right of x 800 hits the cube, the HUD's area included, so the second click tells
    // whether the UI is asked before the world.
    ui.worldRaycaster = [&](Vec2 p) { return p.x > 800 ? cube : nullptr; };
    GameObject* canvas = MakeCanvas();
    MakeImage("Hud", canvas, {400, 0}, {100, 100})->AddComponent<PointerLog>();

    Click({1000, 500});
    EXPECT_FALSE(ui.IsPointerOverUI());
    EXPECT_EQ(ui.PointerWorldObject(), cube);
    Click(At({400, 0}));  // the HUD covers x 890..990, over the cube's area
    EXPECT_TRUE(ui.IsPointerOverUI());
    EXPECT_TRUE(ui.IsPointerOverGameObject());
    EXPECT_THAT(Journal(), ElementsAre("Cube.Enter", "Cube.Down", "Cube.Up", "Cube.Click", "Cube.Exit", "Hud.Enter",
                                       "Hud.Down", "Hud.Up", "Hud.Click"));
}

TEST_F(PointerEvents, ClicksInQuickSuccessionCountUp) {
    GameObject* canvas = MakeCanvas();
    // The image has no handler: the count is kept in the system's pointer data, whether or not
    // anyone listens.
    MakeImage("A", canvas, {0, 0}, {100, 100});
    Click(At({0, 0}));
    EXPECT_EQ(ui.Pointer().clickCount, 1);
    // A click takes two frames of 1/60 s, so the second press follows well within the time that
    // counts as quick; the full second run below is too long and the count restarts at 1.
    Click(At({0, 0}));
    EXPECT_EQ(ui.Pointer().clickCount, 2);
    engine.RunFor(1.0);
    Click(At({0, 0}));
    EXPECT_EQ(ui.Pointer().clickCount, 1);
}

TEST_F(PointerEvents, ExceptionInAListenerIsLoggedAndTheFrameGoesOn) {
    GameObject* canvas = MakeCanvas();
    auto* button = MakeImage("Button", canvas, {0, 0}, {100, 100})->AddComponent<Button>();
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    // The capture has to exist before the click, as the listener throws inside the frame that
    // Click runs. An exception that got out of the frame would fail the test right there.
    LogCapture log;
    Click(At({0, 0}));
    EXPECT_TRUE(log.Contains("boom"));
}

}  // namespace
}  // namespace uitest
