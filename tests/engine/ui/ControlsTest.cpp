// The controls: slider dragging, input fields (focus, typed keys, content-type filtering),
// image fill, toggles, drop-downs and scroll positions.
#include "UiTestWorld.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"

namespace uitest {
namespace {

using Controls = UiWorld;

// A press sets the value by its place along the 400 pixels from 340 to 740: 440 is a quarter of
// the way, 10 + 10 * 0.25 = 12.5, and 640 is three quarters, 17.5.
TEST_F(Controls, DraggingASliderSetsItsValueFromThePointer) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeImage("Slider", canvas, {0, 0}, {400, 40});  // x 340..740 on screen
    auto* slider = go->AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 20;
    GameObject* fill = MakeRect("Fill", go, {0, 0}, {0, 0});
    slider->fillRect = fill->GetComponent<RectTransform>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    Frame();

    Press({440, 960});
    EXPECT_FLOAT_EQ(slider->value, 12.5f) << "a press jumps to the pointer";
    MoveTo({640, 960});
    EXPECT_FLOAT_EQ(slider->value, 17.5f);
    // The fill is sized through its right anchor, which holds the value as a fraction of the
    // range: (17.5 - 10) / 10 = 0.75.
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.75f);
    MoveTo({900, 1200});  // past the end, and off the slider: the drag keeps it
    // 900 lies beyond 740, so the value stops at maxValue. Releasing at the same point changes
    // nothing, and the listener therefore sees three values, not four.
    EXPECT_FLOAT_EQ(slider->value, 20);
    Release({900, 1200});
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 17.5f, 20}));

    slider->wholeNumbers = true;
    Press({440, 960});  // 12.5 rounds to 12 (half to even)
    Release({440, 960});
    EXPECT_FLOAT_EQ(slider->value, 12);

    // Position 700 would mean 19. The value staying at 12 shows that the press was ignored.
    slider->interactable = false;
    Press({700, 960});
    Release({700, 960});
    EXPECT_FLOAT_EQ(slider->value, 12);
}

// AcceptsCharacter judges one character against the text already typed. A minus passes only as the
// first character of a number, never for DigitsOnly. A decimal takes a dot or a comma as separator
// but only one in total, so "1,5" refuses a dot.
TEST(InputFieldFilter, ContentTypesAcceptOnlyTheirCharacters) {
    using T = InputContentType;
    struct Case {
        T type;
        const char* current;
        char c;
        bool accepted;
    } cases[] = {
        {T::Standard, "", 'a', true},        {T::Standard, "x", ' ', true},       {T::Standard, "", '\n', false},
        {T::IntegerNumber, "", '7', true},   {T::IntegerNumber, "", '-', true},   {T::IntegerNumber, "3", '-', false},
        {T::IntegerNumber, "3", '.', false}, {T::IntegerNumber, "", 'e', false},  {T::DecimalNumber, "", '-', true},
        {T::DecimalNumber, "1", '.', true},  {T::DecimalNumber, "1", ',', true},  {T::DecimalNumber, "1.5", '.', false},
        {T::DecimalNumber, "1,5", '.', false}, {T::DecimalNumber, "1", '-', false}, {T::DecimalNumber, "1", 'x', false},
        {T::DigitsOnly, "", '0', true},      {T::DigitsOnly, "", '-', false},     {T::DigitsOnly, "1", '.', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputField::AcceptsCharacter(c.type, c.current, c.c), c.accepted)
            << "type " << static_cast<int>(c.type) << " after '" << c.current << "' typing '" << c.c << "'";
}

// Builds a field by hand with its text, its placeholder and a second image to click on, so that
// the tests can move focus into the field and away again. ended collects the text of each finished
// edit.
class InputFieldTest : public UiWorld {
protected:
    InputField* field = nullptr;
    Text* shown = nullptr;
    GameObject* placeholder = nullptr;
    std::vector<std::string> ended;

    void SetUp() override {
        UiWorld::SetUp();
        GameObject* canvas = MakeCanvas();
        GameObject* go = MakeImage("Field", canvas, {0, 0}, {400, 80});
        field = go->AddComponent<InputField>();
        GameObject* label = MakeRect("Text", go, {0, 0}, {380, 60});
        shown = label->AddComponent<Text>();
        // The label covers most of the field. With raycasts off it cannot take the clicks meant
        // for the field underneath.
        shown->raycastTarget = false;
        placeholder = MakeRect("Placeholder", go, {0, 0}, {380, 60});
        field->textComponent = shown;
        field->placeholder = placeholder;
        field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
        // Centred 500 units from the field, so a click there is sure to be a press on something
        // else.
        MakeImage("Elsewhere", canvas, {0, 500}, {100, 100});
        Frame();
    }
};

TEST_F(InputFieldTest, TypedKeysEditTheFocusedFieldThroughItsFilter) {
    field->contentType = InputContentType::IntegerNumber;
    Type("5");
    EXPECT_EQ(field->text, "") << "keys are ignored until the field has focus";
    EXPECT_TRUE(placeholder->ActiveSelf());

    Click(At({0, 0}));
    EXPECT_TRUE(field->IsFocused());
    // The text grows as "-", "-4", then "a" and the second "-" are refused, "-42", back to "-4",
    // and finally "-47". Keypad digits count like ordinary ones.
    for (const char* k : {"-", "4", "a", "-", "2", "backspace", "keypad 7"}) Type(k);
    EXPECT_EQ(field->text, "-47");
    EXPECT_EQ(shown->text, "-47");
    EXPECT_FALSE(placeholder->ActiveSelf());
    EXPECT_TRUE(ended.empty());

    // Return ends the edit, reports the text once and gives up focus, so the "1" typed afterwards
    // has no effect.
    Type("return");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"-47"}));
    Type("1");
    EXPECT_EQ(field->text, "-47");
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEditAndEscapeRestoresTheText) {
    field->SetText("12");
    Click(At({0, 0}));
    // Typing goes on after the existing text, turning "12" into "123". The press elsewhere keeps
    // that text and reports it.
    Type("3");
    Click(At({0, 500}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"123"}));

    Click(At({0, 0}));
    Type("9");
    // Escape returns to the text the field had when this edit began. That is "123" from the edit
    // before, not the "12" set at the start.
    Type("escape");
    EXPECT_EQ(field->text, "123");
    EXPECT_EQ(ended.back(), "123");

    // The text already has three characters, so "4" fills the last place and "5" is dropped.
    field->characterLimit = 4;
    Click(At({0, 0}));
    Type("4");
    Type("5");
    EXPECT_EQ(field->text, "1234");
}

TEST_F(Controls, FillAmountIsClampedForDrawing) {
    struct Case {
        ImageType type;
        float fill, drawn;
    } cases[] = {{ImageType::Filled, 0.25f, 0.25f}, {ImageType::Filled, 1.5f, 1}, {ImageType::Filled, -0.5f, 0},
                 {ImageType::Simple, 0.25f, 1}};
    auto* img = MakeImage("Bar", MakeCanvas(), {0, 0}, {100, 10})->GetComponent<Image>();
    std::vector<render::UiDraw> draws;
    for (const Case& c : cases) {
        img->type = c.type;
        img->fillAmount = c.fill;
        EXPECT_FLOAT_EQ(img->EffectiveFill(), c.drawn);
        // The same vector is passed each time, and one draw is expected, so BuildDraws must
        // replace the old content and not add to it.
        ui.BuildDraws(draws, 1080, 1920);
        if (c.drawn > 0) {
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_FLOAT_EQ(draws[0].fillAmount, c.drawn);
        } else {
            EXPECT_TRUE(draws.empty()) << "an empty bar draws nothing";
        }
    }
    img->SetFillAmount(7);
    EXPECT_FLOAT_EQ(img->fillAmount, 1);
    img->SetFillAmount(-1);
    EXPECT_FLOAT_EQ(img->fillAmount, 0);
}

TEST_F(Controls, ToggleFlipsOnClickAndShowsItsCheckMark) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeImage("Toggle", canvas, {0, 0}, {80, 80});
    auto* toggle = go->AddComponent<Toggle>();
    auto* mark = MakeImage("Check", go, {0, 0}, {40, 40})->GetComponent<Image>();
    // The mark lies over the middle of the toggle, right where the clicks land. It must not be a
    // raycast target, or it could catch them.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Frame();
    // The toggle starts off, and after one frame the mark has been disabled to match, though no
    // click has happened.
    EXPECT_FALSE(mark->IsEnabled());
    Click(At({0, 0}));
    Click(At({0, 0}));
    Click(At({0, 0}));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(mark->IsEnabled());
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(Controls, DropdownOpensAListAndTakesTheClickedOption) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeImage("Dropdown", canvas, {0, 0}, {400, 80});
    auto* dropdown = go->AddComponent<Dropdown>();
    auto* caption = MakeRect("Caption", go, {0, 0}, {400, 80})->AddComponent<Text>();
    caption->raycastTarget = false;
    dropdown->captionText = caption;
    // value starts at the first option, so the caption reads "Red" after the first frame without a
    // selection.
    dropdown->options = {"Red", "Green", "Blue"};
    dropdown->itemHeight = 80;
    std::vector<int> seen;
    dropdown->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    Frame();
    EXPECT_EQ(caption->text, "Red");

    Click(ui.ClickAt(go));
    ASSERT_TRUE(dropdown->IsExpanded());
    // Items are numbered from 0, so Item 2 is "Blue", the third row. The dropdown's lower edge is
    // at 960 - 40 = 920, and the bottom of the third row lies 3 * 80 = 240 below it.
    GameObject* item = engine.world.Find("Canvas/Dropdown List/Item 2");
    ASSERT_NE(item, nullptr);
    // Rows hang below the dropdown, 80 reference pixels each.
    EXPECT_EQ(item->GetComponent<RectTransform>()->ScreenRect(), (UiRect{{340, 920 - 240}, {400, 80}}));
    // ASSERT, because the click below makes sense only if nothing covers the item.
    ASSERT_TRUE(ui.IsClickable(item));
    Click(ui.ClickAt(item));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(caption->text, "Blue");
    EXPECT_EQ(seen, (std::vector<int>{2}));

    // Opens the list again to test closing it without a choice: the value must stay at 2 and the
    // listener's option must not be replaced.
    Click(ui.ClickAt(go));
    Click(At({0, 700}));  // outside the list: the blocker closes it
    // One more frame passes before the lookup, which expects the blocker to be gone from the world
    // as well as the list closed.
    Frame();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(engine.world.Find("Canvas/Blocker"), nullptr);
    EXPECT_EQ(dropdown->value, 2);
}

// The content is 1200 high in a view of 400, so 800 is the scrolling distance. Position 0 aligns
// the lower edges at 760, 1 aligns the upper edges with the content's bottom at 1160 - 1200 = -40,
// and 0.5 lies between them at 760 - 400 = 360.
TEST_F(Controls, ScrollPositionAlignsTheContentEdges) {
    GameObject* canvas = MakeCanvas();
    GameObject* view = MakeImage("View", canvas, {0, 0}, {400, 400});  // y 760..1160
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = MakeRect("Content", view, {0, 0}, {400, 1200});
    auto* crt = content->GetComponent<RectTransform>();
    scroll->content = crt;
    Frame();
    EXPECT_NEAR(crt->ScreenRect().Max().y, 1160, 1e-3f) << "starts at the top";

    struct Case {
        float y, contentMin;
    } cases[] = {{0, 760}, {0.5f, 360}, {1, -40}};
    for (const Case& c : cases) {
        // The setter moves the content at once; the rectangle is read without a frame in between,
        // unlike the field assignment at the end.
        scroll->SetNormalizedPosition({0, c.y});
        EXPECT_NEAR(crt->ScreenRect().min.y, c.contentMin, 1e-3f) << c.y;
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.y, 1e-5f);
    }
    scroll->normalizedPosition = {0, 0};  // assigning the field applies on the next frame
    Frame();
    EXPECT_NEAR(crt->ScreenRect().min.y, 760, 1e-3f);
}

}  // namespace
}  // namespace uitest
