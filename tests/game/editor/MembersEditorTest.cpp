// The member editor on a live component: which fields get rows and with which widget, edits
// written into the field at once (with its operations called and a `field_changed` trace),
// the original values, the modification marker and resetting.
#include "EditorKit.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/editor/MembersEditor.h"
#include "game/editor/MemberText.h"

using namespace Tarvex::Analysis;

// The gap before 5 makes wild's value differ from its position, 2, in the drop-down. Code that
// mixes up index and value fails on it.
enum class TuneMode { slow = 0, fast = 1, wild = 5 };
ENG_ENUM(TuneMode, {{"slow", 0}, {"fast", 1}, {"wild", 5}})

namespace {

// A component with a field for each kind of widget, plus fields that must get no row. The initial
// values below are the originals the tests expect, so changing one means changing the expected
// texts too.
class Tunable : public eng::Component {
    ENG_COMPONENT(Tunable, eng::Component)
public:
    std::string title = "Ragdoll";
    float speed = 1.5f;
    bool enabledFlag = true;
    int count = 3;
    eng::Color tint{1, 0, 0, 1};
    eng::Vec2 offset{1, 2.5f};
    eng::Vec3 position{0, 1, 2};
    eng::Vec4 plane{1, 2, 3, 4};
    uint8_t level = 7;
    TuneMode mode = TuneMode::fast;
    double ratio = 0.5;  // no widget for doubles
    float secret = 9;    // not exposed
    float dial = 2;      // a slider 0..10
    int steps = 1;       // a slider 0..10
    // Records the calls of the operation. It is not reflected and so does not count among the 14
    // fields.
    std::vector<std::string> calls;

    void Changed() { calls.push_back("Changed"); }

    // The order here matters: it is the order of the rows, and the entries of ScriptAccess are
    // matched to the fields by position.
    static void Reflect(eng::TypeBuilder<Tunable>& t) {
        t.Field("title", &Tunable::title)
            .Field("speed", &Tunable::speed)
            .Field("enabledFlag", &Tunable::enabledFlag)
            .Field("count", &Tunable::count)
            .Field("tint", &Tunable::tint)
            .Field("offset", &Tunable::offset)
            .Field("position", &Tunable::position)
            .Field("plane", &Tunable::plane)
            .Field("level", &Tunable::level)
            .Field("mode", &Tunable::mode)
            .Field("ratio", &Tunable::ratio)
            .Field("secret", &Tunable::secret)
            .Field("dial", &Tunable::dial)
            .Field("steps", &Tunable::steps)
            .Method("Changed", &Tunable::Changed);
    }
};

// Builds a member page by hand around one live Tunable and opens it. By the time a test starts,
// the rows exist and hold the field values of that opening.
struct Page {
    Page() : rig(dir.Str()) {
        eng::Log::SetQuiet(true);
        // The type is registered before the component is created, since the loop below reads the
        // field list from its type information.
        eng::RegisterType<Tunable>();
        eng::World& w = rig.engine->world;
        eng::GameObject* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* page = w.CreateObject("Members", canvas);
        auto* prt = page->AddComponent<eng::RectTransform>();
        prt->anchorMin = {0, 0};
        prt->anchorMax = {1, 1};
        prt->sizeDelta = {0, 0};
        eng::GameObject* content = w.CreateObject("Content", page);
        auto* crt = content->AddComponent<eng::RectTransform>();
        // Stretched along the top edge of the page with the pivot at the top, so the content grows
        // downwards as rows are added.
        crt->anchorMin = {0, 1};
        crt->anchorMax = {1, 1};
        crt->pivot = {0.5f, 1};
        content->AddComponent<eng::VerticalLayoutGroup>();
        marker = w.CreateObject("Modified", page);
        pickerCanvas = rig.Prefab("prefabs/editor/ColorPickerPanel.json");
        // The editor gets its row prefabs, its marker and the picker before Open is called, which
        // builds the rows from them.
        editor = page->AddComponent<MembersEditor>();
        editor->content = content;
        editor->elementVariable = "prefabs/editor/ElementMember.json";
        editor->title = "prefabs/editor/ElementTitle.json";
        editor->subtitle = "prefabs/editor/ElementSubtitle.json";
        editor->space = "prefabs/editor/Space.json";
        editor->notification = marker;
        editor->colorPicker = pickerCanvas->FindChild("ColorPicker")->GetComponent<Tarvex::Visual::UI::ColorPicker>();

        eng::GameObject* body = w.CreateObject("Pelvis");
        target = body->AddComponent<Tunable>();
        access = body->AddComponent<ScriptAccess>();
        access->script = eng::Handle<eng::Component>(target);
        // One entry for each reflected field, in the same order. An entry is checked against the
        // field at its own index, so none may be skipped, not even for the hidden field.
        for (const eng::FieldInfo& f : target->GetTypeInfo().fields) {
            VariableFields e;
            e.nameVariable = f.name;
            e.type = f.typeName;
            e.exposed = f.name != "secret";
            // Both get a 0..10 slider, one on a float and one on an int, because the two types
            // store a slider value differently.
            if (f.name == "dial" || f.name == "steps") {
                e.slider = true;
                e.sliderMin = 0;
                e.sliderMax = 10;
            }
            // Names the operation to call after an edit of the field. The other fields have none,
            // so the calls list shows which edits raised it.
            if (f.name == "speed" || f.name == "mode") e.uEvent = {"Changed"};
            access->variableFields.push_back(e);
        }
        rig.Frame();  // the access registers before its first frame
        editor->Open();
        rig.Frame();
    }
    // Finds a row by its label, or gives null if the field has none. Open rebuilds the list, so
    // fetch the row again after calling it.
    ElementMember* Row(const std::string& field) {
        for (auto& h : editor->elementMembers)
            if (h->Label() == field) return h.Get();
        return nullptr;
    }
    // Labels of the modified rows in the order the editor reports them.
    std::vector<std::string> Modified() {
        std::vector<std::string> out;
        for (ElementMember* m : editor->GetModifiedMembers()) out.push_back(m->Label());
        return out;
    }
    kit::TempDir dir;
    editortest::Rig rig;
    eng::GameObject *marker, *pickerCanvas;
    MembersEditor* editor;
    Tunable* target;
    ScriptAccess* access;
};

TEST(MembersEditor, ListsExposedCompatibleFieldsUnderAFoldedHeaderWithTheWidgetOfTheirType) {
    Page p;
    ASSERT_EQ(p.editor->scripts.size(), 1u);
    struct Expect {
        const char* field;
        ElementVariableType type;
        const char* original;
    };
    // Twelve of the fourteen fields, in row order: ratio has no widget and secret is not exposed.
    // Vectors read with two decimals, while a plain float is written as short as it can be.
    const std::vector<Expect> expected = {
        {"title", ElementVariableType::text, "Ragdoll"},
        {"speed", ElementVariableType::floatValue, "1.5"},
        {"enabledFlag", ElementVariableType::toggle, "True"},
        {"count", ElementVariableType::integer, "3"},
        {"tint", ElementVariableType::colorField, "#FF0000FF"},
        {"offset", ElementVariableType::vector2, "(1.00, 2.50)"},
        {"position", ElementVariableType::vector3, "(0.00, 1.00, 2.00)"},
        {"plane", ElementVariableType::vector4, "(1.00, 2.00, 3.00, 4.00)"},
        {"level", ElementVariableType::byteFormat, "7"},
        {"mode", ElementVariableType::dropdown, "fast"},
        {"dial", ElementVariableType::slider, "2"},
        {"steps", ElementVariableType::slider, "1"},
    };
    // An ASSERT, because the loop indexes the rows by the length of the expected list.
    ASSERT_EQ(p.editor->elementMembers.size(), expected.size()) << "no rows for the double or the hidden field";
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].field);
        ElementMember* row = p.editor->elementMembers[i].Get();
        EXPECT_EQ(row->Label(), expected[i].field);
        EXPECT_EQ(row->variableType, expected[i].type);
        EXPECT_EQ(row->originalValue, expected[i].original);
        EXPECT_EQ(row->resetText->text, expected[i].original) << "the reset button shows the original";
        EXPECT_FALSE(row->isModified());
        EXPECT_FALSE(row->gameObject->ActiveSelf()) << "rows start folded";
    }
    EXPECT_EQ(p.Row("mode")->dropdown->options, (std::vector<std::string>{"slow", "fast", "wild"}));
    // This is the index of the option, not the value of the enum.
    EXPECT_EQ(p.Row("mode")->dropdown->value, 1);
    // dial is field 12 but row 10, because two fields before it have no row. Taking the slider
    // entry by row number would pick the wrong one.
    EXPECT_FLOAT_EQ(p.Row("dial")->slider->maxValue, 10) << "a slider entry applies to its own field";
    EXPECT_FALSE(p.marker->ActiveSelf());

    eng::GameObject* content = p.editor->content.Get();
    // The children come in a fixed order: the object's title first, then the script's subtitle,
    // then the rows.
    eng::GameObject* header = content->transform.Children().front();
    EXPECT_EQ(header->GetComponent<ElementTitle>()->text->text, "Pelvis");
    EXPECT_EQ(content->transform.Children()[1]->GetComponent<ElementText>()->text->text, "Tunable.cpp");
    p.rig.Click(header);
    EXPECT_TRUE(p.Row("speed")->gameObject->ActiveSelf());
    // A row carries several widgets at once. Unfolding must show the one for its type and leave
    // the others, such as the slider here, hidden.
    EXPECT_TRUE(p.Row("speed")->inputField->gameObject->ActiveSelf());
    EXPECT_FALSE(p.Row("speed")->slider->gameObject->ActiveSelf());
    p.rig.Click(header);
    EXPECT_FALSE(p.Row("speed")->gameObject->ActiveSelf());
}

TEST(MembersEditor, WidgetEditsWriteTheLiveFieldAndMarkTheRow) {
    Page p;
    // One edit as data: how to make it through the widget, how to check the live field, and the
    // text expected both in the row and in the trace.
    struct Edit {
        const char* field;
        std::function<void(ElementMember&)> change;
        std::function<bool(const Tunable&)> written;
        const char* shown;  // the current value's text
    };
    // Stands in for typing: the text is set silently, then the write is triggered. The inner
    // lambda keeps just the pointer, which works because string literals are passed.
    auto typed = [](const char* text) {
        return [text](ElementMember& m) {
            m.inputField->SetTextWithoutNotify(text);
            m.WriteInputField();
        };
    };
    // All edits are made on the same page and add up. For steps, 3.7 on an int field is cut to 3,
    // not rounded to 4. For mode, option 2 writes the enum value 5.
    const std::vector<Edit> edits = {
        {"title", typed("Hero"), [](const Tunable& t) { return t.title == "Hero"; }, "Hero"},
        {"speed", typed("2.25"), [](const Tunable& t) { return t.speed == 2.25f; }, "2.25"},
        {"count", typed("-4"), [](const Tunable& t) { return t.count == -4; }, "-4"},
        {"level", typed("200"), [](const Tunable& t) { return t.level == 200; }, "200"},
        {"enabledFlag", [](ElementMember& m) { m.toggle->SetIsOn(false); }, [](const Tunable& t) { return !t.enabledFlag; }, "False"},
        {"mode", [](ElementMember& m) { m.dropdown->SetValue(2); }, [](const Tunable& t) { return t.mode == TuneMode::wild; }, "wild"},
        {"tint", typed("#0000FFFF"), [](const Tunable& t) { return t.tint == eng::Color(0, 0, 1, 1); }, "#0000FFFF"},
        {"position",
         [](ElementMember& m) {
             // Box 1 is the y component, so (0, 1, 2) becomes (0, 4.5, 2); the other two are
             // carried over unchanged.
             m.vectorManager->Box(1)->SetText("4.5");
             m.ChangeFromVector(1);
             m.WriteInputField();
         },
         [](const Tunable& t) { return t.position == eng::Vec3(0, 4.5f, 2); }, "(0.00, 4.50, 2.00)"},
        {"dial", [](ElementMember& m) { m.slider->SetValue(7.25f); }, [](const Tunable& t) { return t.dial == 7.25f; }, "7.25"},
        {"steps", [](ElementMember& m) { m.slider->SetValue(3.7f); }, [](const Tunable& t) { return t.steps == 3; }, "3"},
    };
    std::vector<std::string> changed;
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.field);
        ElementMember* row = p.Row(e.field);
        ASSERT_TRUE(row);
        // Emptied before the edit so that the count below covers this edit alone.
        p.rig.lines.clear();
        e.change(*row);
        EXPECT_TRUE(e.written(*p.target));
        EXPECT_TRUE(row->isModified());
        EXPECT_EQ(row->GetActualValue(), e.shown);
        // Exactly one line for one edit. A slider also updates its text box, and that must not
        // lead to a second write.
        ASSERT_EQ(p.rig.lines.size(), 1u);
        EXPECT_EQ(p.rig.lines[0]["event"], "field_changed");
        EXPECT_EQ(p.rig.lines[0]["object"], "Pelvis");
        EXPECT_EQ(p.rig.lines[0]["component"], "Tunable");
        EXPECT_EQ(p.rig.lines[0]["field"], e.field);
        EXPECT_EQ(p.rig.lines[0]["value"], e.shown);
        EXPECT_TRUE(p.marker->ActiveSelf());
        changed.push_back(e.field);
    }
    // Two calls for ten edits, since the remaining fields name no operation.
    EXPECT_EQ(p.target->calls, (std::vector<std::string>{"Changed", "Changed"})) << "speed's and mode's operations";
    EXPECT_EQ(p.Row("dial")->inputField->text, "7.25") << "the box follows the slider with '.'";
    EXPECT_EQ(p.Row("steps")->inputField->text, "3");
    // The edits above were not made in list order (count and level come before enabledFlag), so
    // the expected order is rebuilt from the rows themselves.
    std::vector<std::string> listOrder;
    for (auto& h : p.editor->elementMembers)
        if (std::find(changed.begin(), changed.end(), h->Label()) != changed.end()) listOrder.push_back(h->Label());
    EXPECT_EQ(p.Modified(), listOrder) << "modified rows in list order";
}

TEST(MembersEditor, InputThatDoesNotParseOrFitChangesNothing) {
    Page p;
    p.rig.lines.clear();
    // The reasons differ: no number, a fraction for an int, a number too large for an int, one
    // above 255 for a byte, a colour with too few digits, and a colour name. Setting the text
    // silently skips the box's own clamping, so 300 really reaches the write.
    for (auto [field, text] : {std::pair{"speed", "fast"}, {"count", "1.5"}, {"count", "99999999999"}, {"level", "300"},
                               {"tint", "#12"}, {"tint", "blue"}}) {
        SCOPED_TRACE(std::string(field) + " " + text);
        ElementMember* row = p.Row(field);
        row->inputField->SetTextWithoutNotify(text);
        row->WriteInputField();
        EXPECT_FALSE(row->isModified());
    }
    ElementMember* pos = p.Row("position");
    // One bad component refuses the whole vector; y and z are not written on their own.
    pos->vectorManager->Box(0)->SetText("x");
    pos->WriteInputField();
    EXPECT_EQ(p.target->position, eng::Vec3(0, 1, 2));
    EXPECT_TRUE(p.rig.lines.empty()) << "nothing traced";
    EXPECT_FALSE(p.marker->ActiveSelf());
    // Refused input must not reach the operations either: speed, which names Changed, was among
    // the attempts.
    EXPECT_TRUE(p.target->calls.empty());

    // A byte box keeps its text inside 0..255.
    ElementMember* level = p.Row("level");
    for (auto [typed, kept] : {std::pair{"300", "255"}, {"-5", "0"}, {"12", "12"}}) {
        // Cleared first so that each SetText is a change. SetText notifies, and that is when the
        // box corrects its text: 300 to 255 and -5 to 0.
        level->inputField->SetTextWithoutNotify("");
        level->inputField->SetText(typed);
        EXPECT_EQ(level->inputField->text, kept);
    }
}

TEST(MembersEditor, TwoDecimalVectorsAndFreshColoursReadUnmodified) {
    Page p;
    ElementMember* offset = p.Row("offset");
    // Modification is judged by the text with two decimals. 1.004 reads 1.00, the same as the
    // original, although the field itself did change.
    offset->vectorManager->Box(0)->SetText("1.004");
    offset->WriteInputField();
    EXPECT_FLOAT_EQ(p.target->offset.x, 1.004f) << "written";
    EXPECT_FALSE(offset->isModified()) << "but it reads (1.00, 2.50) as before";
    EXPECT_FALSE(p.Row("tint")->isModified());

    // A colour picked with the picker reaches the field when the edit ends.
    ElementMember* tint = p.Row("tint");
    auto* picker = p.editor->colorPicker.Get();
    // The click ties the shared picker to this row's button. ChangeColor then sets the colour and
    // EndChange delivers it to the field.
    tint->colorButton->OnClick();
    picker->ChangeColor(Tarvex::Visual::UI::MakeHSVA(Tarvex::Visual::UI::HSVA(1 / 3.f, 1, 1, 1)));
    picker->EndChange();
    EXPECT_EQ(p.target->tint, eng::Color(0, 1, 0, 1));
    EXPECT_EQ(tint->GetActualValue(), "#00FF00FF");
    EXPECT_TRUE(tint->isModified());
}

TEST(MembersEditor, ResetRestoresTheOriginalAndHidesTheMarkerWhenNothingElseDiffers) {
    Page p;
    ElementMember* speed = p.Row("speed");
    ElementMember* mode = p.Row("mode");
    speed->inputField->SetTextWithoutNotify("8");
    speed->WriteInputField();
    mode->dropdown->SetValue(0);
    EXPECT_TRUE(p.marker->ActiveSelf());
    // Both edits above called Changed, so the list is emptied to leave only what the resets might
    // add.
    p.target->calls.clear();
    speed->Reset();
    EXPECT_EQ(p.target->speed, 1.5f);
    EXPECT_EQ(speed->inputField->text, "1.5");
    EXPECT_TRUE(p.marker->ActiveSelf()) << "mode still differs";
    mode->Reset();
    EXPECT_EQ(p.target->mode, TuneMode::fast);
    // The widgets are put back along with the field: the drop-down returns to index 1, which is
    // fast.
    EXPECT_EQ(mode->dropdown->value, 1);
    EXPECT_FALSE(p.marker->ActiveSelf());
    EXPECT_TRUE(p.target->calls.empty()) << "restoring raises no change notification";

    // The list is rebuilt at each opening: originals are those of that moment.
    p.target->count = 11;
    p.editor->Open();
    EXPECT_EQ(p.Row("count")->originalValue, "11");
    EXPECT_TRUE(p.Modified().empty());

    // A destroyed component's access drops out of the list at the next opening.
    p.rig.engine->world.Destroy(p.target->gameObject);
    // A frame passes so that the destruction is complete before the list is rebuilt. The target
    // pointer must not be used after this.
    p.rig.Frame();
    p.editor->Open();
    EXPECT_TRUE(p.editor->elementMembers.empty());
}

TEST(VectorManager, ReadsTheTextFormOfVectors) {
    // The brackets are removed and the text is cut at the commas without trimming, so later parts
    // keep their leading space. Parsing to numbers has to cope with it, as the next check shows.
    EXPECT_EQ(VectorManager::SplitStringToVector("(1.00, 2.50, 0.00)"), (std::vector<std::string>{"1.00", " 2.50", " 0.00"}));
    // All sizes come back as a Vec4, with the components the text does not have set to 0.
    EXPECT_EQ(*VectorManager::GetVector3FromString("(1.00, 2.50, 0.00)"), eng::Vec4(1, 2.5f, 0, 0));
    EXPECT_EQ(*VectorManager::GetVector2FromString("(-1.25, 3.00)"), eng::Vec4(-1.25f, 3, 0, 0));
    // Two parts are too few for four components: there is no result, and nothing is filled up with
    // zeros.
    EXPECT_FALSE(VectorManager::GetVector4FromString("(1.00, 2.00)"));
    EXPECT_FALSE(VectorManager::GetVector2FromString("(a, b)"));
    EXPECT_FALSE(VectorManager::GetVector2FromString(""));
    // The second argument is the number of components to write, so the fourth is left out.
    EXPECT_EQ(VectorText({1, 2.5f, 0, 0}, 3), "(1.00, 2.50, 0.00)");
    // The shortest text is wanted, not the digits of the nearest float, and the last check wants
    // negative zero without its sign.
    EXPECT_EQ(FloatText(0.1f), "0.1");
    EXPECT_EQ(FloatText(100000), "100000");
    EXPECT_EQ(FloatText(-0.0), "0");
}

TEST(ScriptAccess, AnEntryThatNamesAnotherFieldExposesNothingAndIsReported) {
    Page p;
    // Created before Open, so that what the check of the entries reports is captured.
    eng::LogCapture log;
    // Now neither entry 1 nor entry 2 names the field at its index. Both fields lose their row,
    // although both entries are marked as exposed.
    std::swap(p.access->variableFields[1], p.access->variableFields[2]);  // "enabledFlag" now sits at speed's place
    // Keeps entries 0 to 4. count, at index 3, still matches and keeps its row, while dial, at
    // index 12, no longer has an entry.
    p.access->variableFields.resize(5);
    p.editor->Open();
    EXPECT_EQ(p.Row("speed"), nullptr);
    EXPECT_EQ(p.Row("enabledFlag"), nullptr);
    EXPECT_NE(p.Row("count"), nullptr);
    EXPECT_EQ(p.Row("dial"), nullptr) << "past the end of the list: not exposed";
    // The report gives the index, the name found there and the field expected, which is enough to
    // find the misplaced entry.
    EXPECT_TRUE(log.Contains("variableFields[1] names 'enabledFlag' but field 1 of Tunable is 'speed'"));
    EXPECT_TRUE(log.Contains("variableFields has 5 entries for the 14 fields of Tunable"));
}

}  // namespace
