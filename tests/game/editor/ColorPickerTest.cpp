// The colour picker: conversions between RGB, HSV and hexadecimal text, the widgets that follow
// and edit the current colour (sliders and their boxes, the hexadecimal box, the wheel, last
// colour, colour buttons), on the shipped picker panel.
#include <cmath>

#include "EditorKit.h"
#include "engine/core/Log.h"
#include "game/editor/ColorSlider.h"
#include "game/editor/HexDisplayer.h"
#include "game/editor/HueColorSelector.h"
#include "game/editor/SwatchLibrary.h"

using namespace Tarvex::Visual::UI;

namespace {

// Hue runs round a circle of length 1, so the shorter way round counts. For 0.99 and 0.01, d is
// 0.98 and the result is 1 - 0.98 = 0.02. Both arguments must lie in 0..1; a larger gap would make
// 1 - d negative.
float HueDistance(float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 1 - d);
}

TEST(HSVA, ConvertsBetweenRgbHsvAndHexText) {
    // One colour in its three forms. The four floats are the expected HSVA components, with hue as
    // a fraction of a turn.
    struct Case {
        eng::Color rgb;
        float h, s, v, a;
        const char* hex;  // the opaque colour, as the hexadecimal box shows it
    };
    // The pure colours sit one sixth of a turn apart. The last row is a general case: the largest
    // channel is 0.4 and the smallest 0.1, so v = 0.4, s = 0.3 / 0.4 = 0.75 and h = (2 + (0.1 -
    // 0.2) / 0.3) / 6 = 0.27778. Its blue, 0.1 * 255 = 25.5, is rounded up to 26, written 1A.
    const Case cases[] = {
        {{1, 0, 0, 1}, 0, 1, 1, 1, "#FF0000FF"},
        {{1, 1, 0, 1}, 1 / 6.f, 1, 1, 1, "#FFFF00FF"},
        {{0, 1, 0, 1}, 1 / 3.f, 1, 1, 1, "#00FF00FF"},
        {{0, 1, 1, 1}, 0.5f, 1, 1, 1, "#00FFFFFF"},
        {{0, 0, 1, 1}, 2 / 3.f, 1, 1, 1, "#0000FFFF"},
        {{1, 0, 1, 1}, 5 / 6.f, 1, 1, 1, "#FF00FFFF"},
        {{1, 0, 0.2f, 1}, 1 - 0.2f / 6, 1, 1, 1, "#FF0033FF"},  // just below a full turn
        {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f, 1, "#808080FF"},     // grey: no hue
        {{0, 0, 0, 1}, 0, 0, 0, 1, "#000000FF"},
        {{1, 1, 1, 1}, 0, 0, 1, 1, "#FFFFFFFF"},
        {{0, 0, 1, 0.5f}, 2 / 3.f, 1, 1, 0.5f, "#0000FFFF"},     // alpha kept, never shown
        {{0.2f, 0.4f, 0.1f, 0}, 0.2777778f, 0.75f, 0.4f, 0, "#33661AFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const HSVA r(c.rgb);
        EXPECT_NEAR(r.h, c.h, 1e-5);
        EXPECT_NEAR(r.s, c.s, 1e-5);
        EXPECT_NEAR(r.v, c.v, 1e-5);
        EXPECT_FLOAT_EQ(r.a, c.a);
        // The way back drops alpha, so the rows with alpha 0.5 and 0 must also return 1 here,
        // while r.a above still holds the original value.
        const eng::Color back = r.HSVAToColor();
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5);
        EXPECT_EQ(back.a, 1) << "the opaque colour";
        EXPECT_EQ(ToHtmlRGBA(back), c.hex);
        // The text keeps 8 bits for a channel: 0.5 is written as 80 and read back as 128/255,
        // about 0.502. That is why the parsed colour is compared within a tolerance and not for
        // equality.
        const auto parsed = ParseHtmlColor(c.hex);
        ASSERT_TRUE(parsed);
        EXPECT_LT(ColorDistance2(*parsed, back), 1e-4);
    }
    EXPECT_EQ(ToHtmlRGBA(HSVA(1, 1, 1, 1).HSVAToColor()), "#FF0000FF") << "a full turn is red again";
    // Both checks compare the exact text. The JSON form writes a whole number as 1.0, the short
    // form writes it as 1.
    EXPECT_EQ(HSVA(0.25f, 0.5f, 1, 0.75f).ToJSon(), R"({"h":0.25,"s":0.5,"v":1.0,"a":0.75})");
    EXPECT_EQ(HSVA(0.25f, 0.5f, 1, 0.75f).ToString(), "(0.25,0.5,1,0.75)");
}

TEST(HSVA, ReadsHexAndSavedTextStrictly) {
    // Eight digits carry alpha last, and 80 is 128 of 255. The six-digit form on the next line is
    // accepted too, in lower case.
    EXPECT_NEAR(ParseHtmlColor("#FF000080")->a, 128 / 255.f, 1e-6);
    EXPECT_NEAR(ParseHtmlColor("#00ff00")->g, 1, 1e-6);
    // Refused are a missing #, the wrong number of digits (4, 7, 10 or none), digits that are not
    // hexadecimal, and colour names.
    for (const char* bad : {"FF0000", "#FF00", "#GG0000", "#FF0000F", "", "#", "#FF0000FF00", "red"})
        EXPECT_FALSE(ParseHtmlColor(bad)) << bad;
    const auto partial = HSVA::FromJson(R"({"s":0.5})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->h, 0);
    EXPECT_EQ(partial->s, 0.5f);
    EXPECT_EQ(partial->a, 0) << "members missing from the text stay 0";
    // The last two are well-formed JSON, but 2.1e70 and -1e39 lie outside what a float can hold
    // (about 3.4e38), so the whole record is refused.
    for (const char* bad : {"", "not json", "[1,2]", R"({"h":"x"})", "{\"h\":", "null", R"({"h":2.1e70})", R"({"v":-1e39})"})
        EXPECT_FALSE(HSVA::FromJson(bad)) << bad;
}

// Loads the shipped panel into an engine of its own for each test that declares one. The world
// belongs to the rig, so the raw pointers below are usable only as long as the Panel lives.
struct Panel {
    Panel() : rig(dir.Str()) {
        eng::Log::SetQuiet(true);
        canvas = rig.Prefab("prefabs/editor/ColorPickerPanel.json");
        root = canvas->FindChild("ColorPicker");
        picker = root->GetComponent<ColorPicker>();
        rig.Frame();
    }
    // Looks a widget up by its path below the picker's root object. A path that leads nowhere
    // gives null.
    template <class T>
    T* Find(const char* path) {
        eng::GameObject* go = root->FindChild(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Must stay declared before rig: the rig's constructor takes this folder's path, and the
    // folder has to outlive the rig, whose destructor commits the preferences.
    kit::TempDir dir;
    editortest::Rig rig;
    eng::GameObject *canvas, *root;
    ColorPicker* picker;
};

TEST(ColorPicker, AnnouncesEachNewRecordOnceAndWitnessesFollow) {
    Panel p;
    EXPECT_FALSE(p.picker->hsva) << "no colour before the first change";
    EXPECT_TRUE(p.picker->graphicRaycaster) << "the panel's canvas was found above it";
    std::vector<HSVARef> seen;
    // Records are collected as references, so the comparison further down is about which record
    // was announced and not just about equal components.
    p.picker->OnChangedColor.Subscribe([&](const HSVARef& r) { seen.push_back(r); });
    const HSVARef blue = MakeHSVA(HSVA(2 / 3.f, 1, 1, 1));
    p.picker->ChangeColor(blue);
    p.picker->ChangeColor(blue);
    EXPECT_EQ(seen, std::vector<HSVARef>{blue}) << "the record already current announces nothing";
    // No frame has run since the change: the display follows within the ChangeColor call itself.
    EXPECT_EQ(p.Find<ColorDisplayer>("Current")->image->color, (eng::Color{0, 0, 1, 1}));

    // The last-colour button keeps the first colour it saw and gives that very record back.
    const HSVARef green = MakeHSVA(HSVA(1 / 3.f, 1, 1, 1));
    // Blue was the first colour this panel saw, so moving on to green must leave the last-colour
    // button blue.
    p.picker->ChangeColor(green);
    auto* last = p.Find<LastColor>("Last");
    EXPECT_EQ(last->image->color, (eng::Color{0, 0, 1, 1}));
    p.rig.Click(last->gameObject);
    EXPECT_EQ(p.picker->hsva, blue);
}

TEST(ColorSlider, BoxesShowScaledWholeNumbersAndClampWhatIsTyped) {
    Panel p;
    // Hue is shown times 360 and the other components times 100: 0.5 gives 180, 0.3 gives 30,
    // 0.999 gives 99.9 and so 99, and alpha 0.5 gives 50.
    p.picker->ChangeColor(MakeHSVA(HSVA(0.5f, 0.3f, 0.999f, 0.5f)));
    auto box = [&](const char* slider) { return p.Find<ColorSlider>(slider)->inputField.Get(); };
    EXPECT_EQ(box("HSlider")->text, "180");
    EXPECT_EQ(box("SSlider")->text, "30");
    EXPECT_EQ(box("VSlider")->text, "99") << "fractions are truncated";
    EXPECT_EQ(box("ASlider")->text, "50");
    // The slider itself holds the plain component in 0..1; the scaling applies to the box alone.
    EXPECT_FLOAT_EQ(p.Find<ColorSlider>("SSlider")->slider->value, 0.3f);
    // The value and alpha tracks end on the opaque colour of the hue.
    auto* vTrack = p.Find<ColorSlider>("VSlider")->image.Get();
    EXPECT_EQ(vTrack->leftColor, (eng::Color{0, 0, 0, 1}));
    // Hue 0.5 is cyan. The current colour has saturation 0.3 and alpha 0.5, yet neither dulls this
    // end of the track.
    EXPECT_EQ(vTrack->rightColor, (eng::Color{0, 1, 1, 1}));

    // One entry typed into a box: what the box must show afterwards and what the current record
    // must then hold.
    struct Typed {
        const char* slider;
        const char* text;
        const char* shown;
        float component;
    };
    // The entries run one after another on the same picker, so each starts from the colour the
    // previous one left. 150 is cut to 100 and stored as 1, 400 is cut to 360 and stored as hue 1,
    // not wrapped to 0, and 90 is stored as 90 / 360 = 0.25.
    for (const Typed& t : {Typed{"SSlider", "150", "100", 1}, Typed{"HSlider", "400", "360", 1}, Typed{"VSlider", "-5", "0", 0},
                           Typed{"ASlider", "25", "25", 0.25f}, Typed{"HSlider", "90", "90", 0.25f}}) {
        SCOPED_TRACE(std::string(t.slider) + " " + t.text);
        ColorSlider* s = p.Find<ColorSlider>(t.slider);
        // The text goes in silently and the handler is then called by hand, so the edit is handled
        // at a known point.
        s->inputField->SetTextWithoutNotify(t.text);
        s->ChangeInputFieldValue();
        EXPECT_EQ(s->inputField->text, t.shown);
        EXPECT_FLOAT_EQ(ColorSlider::Component(*p.picker->hsva, s->type), t.component);
    }
    const HSVARef before = p.picker->hsva;
    // Saturation is copied out as a number, because before refers to the record itself and would
    // show a change made in place.
    const float beforeS = before->s;
    ColorSlider* h = p.Find<ColorSlider>("HSlider");
    h->inputField->SetTextWithoutNotify("abc");
    h->ChangeInputFieldValue();
    EXPECT_EQ(p.picker->hsva, before) << "text that is not a number changes nothing";

    // Dragging the saturation slider makes a new record with only that component changed.
    ColorSlider* s = p.Find<ColorSlider>("SSlider");
    s->slider->SetValue(0.6f);
    EXPECT_NE(p.picker->hsva, before);
    EXPECT_FLOAT_EQ(p.picker->hsva->s, 0.6f);
    EXPECT_FLOAT_EQ(p.picker->hsva->h, before->h);
    EXPECT_FLOAT_EQ(before->s, beforeS) << "the announced record was not changed";
}

TEST(HexDisplayer, ShowsTheOpaqueColourAndTakesTypedColoursOnlyWhileFocused) {
    Panel p;
    auto* hex = p.root->FindChild("Hex")->GetComponent<HexDisplayer>();
    eng::InputField* box = hex->inputField.Get();
    p.picker->ChangeColor(MakeHSVA(HSVA(0, 1, 1, 0.5f)));
    EXPECT_EQ(box->text, "#FF0000FF") << "always FF while not selected, whatever the alpha";

    const HSVARef before = p.picker->hsva;
    // SetText notifies the box's listeners, unlike SetTextWithoutNotify, so the refusal comes from
    // the missing focus and not from a missing event.
    box->SetText("#00FF0080");
    EXPECT_EQ(p.picker->hsva, before) << "not focused: ignored";

    p.rig.Click(box->gameObject);
    ASSERT_TRUE(hex->isSelected);
    // Emptied silently first, so that the next SetText is a real change even if the box still
    // holds the same string from the ignored attempt.
    box->SetTextWithoutNotify("");
    box->SetText("#00FF0080");
    EXPECT_NEAR(p.picker->hsva->h, 1 / 3.f, 1e-5);
    // While the box is focused, alpha comes from the typed text too: 80 is 128 of 255.
    EXPECT_NEAR(p.picker->hsva->a, 128 / 255.f, 1e-6);
    const HSVARef green = p.picker->hsva;
    // The current record has alpha 128/255, but its opaque form already reads #00FF00FF. Typing
    // that text therefore makes no new record and leaves alpha as it was.
    box->SetText("#00FF00FF");  // the opaque form of the current colour
    EXPECT_EQ(p.picker->hsva, green) << "compared with the current opaque colour: nothing new";
    box->SetText("#00FF");
    EXPECT_EQ(p.picker->hsva, green) << "unparsable text changes nothing";
    // A valid new colour still gets through after the refused ones.
    box->SetText("#0000FFFF");
    EXPECT_NEAR(p.picker->hsva->h, 2 / 3.f, 1e-5);
}

TEST(Wheel, PicksTheHueUnderThePointerAndTurnsItsHandle) {
    Panel p;
    auto* wheel = p.root->FindChild("Wheel")->GetComponent<Wheel>();
    const eng::Vec2 centre = wheel->rectPosition;
    // Radius of the circle the clicks land on: 0.81 of half the wheel's width, which lies on the
    // coloured band and clear of the hole.
    const float ring = wheel->rectSize.x * 0.5f * 0.81f;
    // Stops the test if the rectangle has no proper size yet, since every pick would then fall
    // near the centre.
    ASSERT_GT(ring, 100);
    // An angle measured from the right-hand side towards the top, and the hue expected there,
    // which is degrees / 360: 45 gives 0.125.
    struct Pick {
        float degrees, hue;
    };
    for (const Pick& k : {Pick{0, 0}, Pick{45, 0.125f}, Pick{90, 0.25f}, Pick{180, 0.5f}, Pick{240, 2 / 3.f}, Pick{300, 5 / 6.f}}) {
        SCOPED_TRACE(k.degrees);
        const float a = k.degrees * eng::kDeg2Rad;
        p.rig.Click(centre + eng::Vec2(std::cos(a), std::sin(a)) * ring);
        ASSERT_TRUE(p.picker->hsva);
        // At 0 degrees the hue read may come out just below 1, which HueDistance still counts as
        // close to 0.
        EXPECT_LT(HueDistance(p.picker->hsva->h, k.hue), 0.01f);
        EXPECT_EQ(p.picker->hsva->a, 1);
        // Shifting by 180 before normalising keeps the comparison away from the wrap at 0. A
        // handle at 359 for a wanted 0 gives 539, normalised to 179, and so a difference of 1 and
        // not 359.
        EXPECT_LT(std::fabs(eng::NormalizeAngle360(wheel->HandleAngle() - k.degrees + 180) - 180), 4);
    }
    // The hole in the middle is transparent: ignored.
    const HSVARef before = p.picker->hsva;
    p.rig.Click(centre);
    EXPECT_EQ(p.picker->hsva, before);

    // A pick keeps saturation and value but always gives alpha 1; with saturation 0 the
    // normalised colour is grey, so the hue is 0.
    p.picker->ChangeColor(MakeHSVA(HSVA(0.3f, 0, 0.5f, 0.4f)));
    // This point is at 90 degrees, where a saturated colour would have given hue 0.25.
    p.rig.Click(centre + eng::Vec2(0, ring));
    EXPECT_EQ(p.picker->hsva->h, 0);
    EXPECT_FLOAT_EQ(p.picker->hsva->v, 0.5f);
    EXPECT_EQ(p.picker->hsva->a, 1);

    // h = 0.25 turns the handle to 90 degrees; a pointer straight above the rectangle's
    // position gives 90 degrees.
    p.picker->ChangeColor(MakeHSVA(HSVA(0.25f, 1, 1, 1)));
    EXPECT_NEAR(wheel->HandleAngle(), 90, 1e-3);
    // The pointer is 50 from the centre, well inside the ring: the direction sets the angle, the
    // distance does not.
    wheel->ChangeHandlePosition(centre + eng::Vec2(0, 50));
    EXPECT_NEAR(wheel->HandleAngle(), 90, 1e-3);
    // Dragging reads the colour under the handle after it turned toward the pointer.
    wheel->ChangeFromHandler(centre + eng::Vec2(-300, 0));
    EXPECT_LT(HueDistance(p.picker->hsva->h, 0.5f), 0.01f);
}

TEST(ColorButton, OnlyTheButtonThatOpenedThePickerTakesTheFinalColourOnce) {
    Panel p;
    eng::World& w = p.rig.engine->world;
    // Builds a white button tied to the picker. White is none of the colours chosen below, so any
    // write to the image shows.
    auto make = [&](const char* name) {
        eng::GameObject* go = w.CreateObject(name);
        auto* b = go->AddComponent<ColorButton>();
        b->colorPicker = p.picker;
        b->image = go->AddComponent<eng::Image>();
        b->image->color = {1, 1, 1, 1};
        return b;
    };
    ColorButton* first = make("First");
    ColorButton* second = make("Second");
    p.rig.Frame();
    std::vector<HSVARef> chosen;
    first->onColorChosen.Subscribe([&](const HSVARef& r) { chosen.push_back(r); });
    // Hidden beforehand, so that the click alone can account for the picker being active.
    p.root->SetActive(false);
    first->OnClick();
    EXPECT_TRUE(p.root->ActiveSelf()) << "the click shows the picker";
    p.picker->ChangeColor(MakeHSVA(HSVA(2 / 3.f, 1, 1, 1)));
    EXPECT_EQ(first->image->color, (eng::Color{1, 1, 1, 1})) << "live changes are not followed";
    // EndChange hands over the final colour. It goes to the button that was clicked, though both
    // buttons point at the same picker.
    p.picker->EndChange();
    EXPECT_EQ(first->image->color, (eng::Color{0, 0, 1, 1}));
    EXPECT_EQ(second->image->color, (eng::Color{1, 1, 1, 1}));
    ASSERT_EQ(chosen.size(), 1u);
    // The first button was let go by the previous EndChange, so this second edit reaches neither
    // its image nor its chosen colours.
    p.picker->ChangeColor(MakeHSVA(HSVA(1 / 3.f, 1, 1, 1)));
    p.picker->EndChange();
    EXPECT_EQ(first->image->color, (eng::Color{0, 0, 1, 1})) << "the next edit needs a new click";
}

}  // namespace
