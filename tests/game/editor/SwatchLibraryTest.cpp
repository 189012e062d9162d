// The swatch library: loading the saved swatches, adding, the long press into delete mode,
// deleting, leaving delete mode, and the saved keys surviving a restart.
#include "EditorKit.h"
#include "engine/core/Log.h"
#include "game/editor/SwatchLibrary.h"

using namespace Tarvex::Visual::UI;

namespace {

// Builds the editor's colour picker panel over a given prefs folder and drives it through clicks
// and presses, so two of these on one folder, one after the other, act as two launches.
struct Library {
    explicit Library(const std::string& dir, void (*before)(eng::Prefs&) = nullptr) : rig(dir) {
        // The saved keys have to be in place before the prefab is loaded, because the library
        // reads its swatches as it comes up.
        if (before) before(rig.engine->prefs);
        canvas = rig.Prefab("prefabs/editor/ColorPickerPanel.json");
        root = canvas->FindChild("ColorPicker");
        picker = root->GetComponent<ColorPicker>();
        library = root->GetComponent<SwatchLibrary>();
        rig.Frame(2);
    }
    std::vector<float> Hues() {
        std::vector<float> out;
        for (auto& h : library->swatches) out.push_back(h->hsva->h);
        return out;
    }
    // Saved hues by position, 0 up to the first missing key.
    std::vector<float> SavedHues() {
        // Reads the prefs and not the live swatches, so it shows what the next launch would find.
        // A gap hides what follows it: with Swatch0, Swatch1 and Swatch3 present it returns two
        // hues.
        std::vector<float> out;
        eng::Prefs& prefs = rig.engine->prefs;
        for (int i = 0; prefs.HasKey(Swatch::KeyFor(i)); ++i) out.push_back(HSVA::FromJson(prefs.GetString(Swatch::KeyFor(i)))->h);
        return out;
    }
    void Add(float hue) {
        // The colour goes in through the picker because the Add button stores the picker's current
        // one. Saturation, value and alpha stay at 1, so the hue alone tells swatches apart.
        picker->ChangeColor(MakeHSVA(HSVA(hue, 1, 1, 1)));
        rig.Click(root->FindChild("Add"));
    }
    void LongPress(eng::GameObject* go) {
        const eng::Vec2 at = rig.CentreOf(go);
        rig.Press(at);
        rig.Frame(70);  // over a second
        rig.Release(at);
    }
    // Initialised first and destroyed last; the raw pointers below point into the panel it loaded
    // and own nothing.
    editortest::Rig rig;
    eng::GameObject *canvas, *root;
    ColorPicker* picker;
    SwatchLibrary* library;
};

std::string Saved(float h) { return HSVA(h, 1, 1, 1).ToJSon(); }

TEST(SwatchLibrary, LoadsContiguousSavedSwatchesAndSkipsUnreadableOnes) {
    eng::Log::SetQuiet(true);
    {
        kit::TempDir dir;
        Library lib(dir.Str(), [](eng::Prefs& p) {
            p.SetString("Swatch0", Saved(0.1f));
            p.SetString("Swatch1", Saved(0.2f));
            p.SetString("Swatch3", Saved(0.4f));
        });
        EXPECT_EQ(lib.Hues(), (std::vector<float>{0.1f, 0.2f})) << "loading stops at the first missing key";
    }
    {
        kit::TempDir dir;
        // Declared before the library so that it is already listening when the unreadable record
        // is met during loading.
        eng::LogCapture log;
        Library lib(dir.Str(), [](eng::Prefs& p) {
            p.SetString("Swatch0", Saved(0.1f));
            p.SetString("Swatch1", "{\"h\": oops");
            p.SetString("Swatch2", Saved(0.3f));
        });
        EXPECT_EQ(lib.Hues(), (std::vector<float>{0.1f, 0.3f}));
        EXPECT_TRUE(log.Contains("Swatch1 is not a colour record"));
        // Loading also closes the gap in the store: 0.3 moves from Swatch2 to Swatch1, over the
        // unreadable record.
        EXPECT_EQ(lib.SavedHues(), (std::vector<float>{0.1f, 0.3f}));
        EXPECT_FALSE(lib.rig.engine->prefs.HasKey("Swatch2")) << "no stale copy to load twice";
    }
}

TEST(SwatchLibrary, AddsDeletesInDeleteModeAndKeepsTheKeysContiguous) {
    eng::Log::SetQuiet(true);
    kit::TempDir dir;
    Library lib(dir.Str());
    lib.Add(0.1f);
    EXPECT_EQ(lib.SavedHues(), (std::vector<float>{0.1f})) << "saved at once";
    lib.Add(0.2f);
    lib.Add(0.3f);
    lib.Add(0.4f);
    EXPECT_EQ(lib.SavedHues(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));

    // A long press toggles delete mode and selects nothing.
    const HSVARef current = lib.picker->hsva;
    // This is the swatch with hue 0.2, while the last Add left the picker at 0.4, so a long press
    // that also selected would change the picker. The pointer must not be used after the tap that
    // deletes the swatch.
    eng::GameObject* second = lib.library->swatches[1]->gameObject;
    lib.LongPress(second);
    EXPECT_TRUE(lib.library->deleteMode);
    EXPECT_EQ(lib.picker->hsva, current);
    EXPECT_TRUE(second->FindChild("Delete")->ActiveSelf()) << "the delete marks show";

    // A tap deletes the swatch; a press outside the swatches leaves delete mode and saves.
    lib.rig.Click(second);
    EXPECT_EQ(lib.Hues(), (std::vector<float>{0.1f, 0.3f, 0.4f}));
    EXPECT_TRUE(lib.library->deleteMode);
    lib.rig.Click(lib.root->FindChild("Title"));
    EXPECT_FALSE(lib.library->deleteMode);
    // Four keys become three: 0.3 moves down to Swatch1, 0.4 to Swatch2, and Swatch3 goes. Without
    // the renumbering, loading would stop at the hole left by 0.2.
    EXPECT_EQ(lib.SavedHues(), (std::vector<float>{0.1f, 0.3f, 0.4f}));
    EXPECT_FALSE(lib.rig.engine->prefs.HasKey("Swatch3"));
    EXPECT_FALSE(lib.library->swatches[0]->gameObject->FindChild("Delete")->ActiveSelf());

    // In normal mode a tap gives the swatch's own record to the picker.
    lib.rig.Click(lib.library->swatches[2]->gameObject);
    EXPECT_EQ(lib.picker->hsva, lib.library->swatches[2]->hsva);
}

TEST(SwatchLibrary, SwatchesSurviveARestart) {
    eng::Log::SetQuiet(true);
    kit::TempDir dir;
    {
        // The inner scope ends the first library before the second opens the same folder, while
        // the folder itself outlives both.
        Library lib(dir.Str());
        lib.Add(0.15f);
        lib.Add(0.55f);
        lib.Add(0.85f);
        lib.rig.engine->Shutdown();  // quitting saves the library too
    }
    Library again(dir.Str());
    EXPECT_EQ(again.Hues(), (std::vector<float>{0.15f, 0.55f, 0.85f}));
}

}  // namespace
