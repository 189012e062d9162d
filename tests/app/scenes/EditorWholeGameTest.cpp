// The developer editor in the shipped game, reached from the boot scene and worked through the
// input layer like a finger: the bubble opens it over level 1 (the game pauses), the upright
// helper's `force` is typed and its `forceType` picked from the drop-down, the editor closes,
// and the body on the start platform turns differently at once under the same held press.
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiSystem.h"
#include "game/editor/InGameEditor.h"
#include "game/editor/MembersEditor.h"
#include "game/player/QX_Controller.h"
#include "game/player/RZ_Helper.h"
#include "game/editor/HalyardMenu.h"
#include "game/publisher/Halyard.h"

namespace {

// Boots the game as far as level 1 and then works it by queued pointer and key input, keeping
// every trace line for later checks. One Game must be destroyed before the next is made, as the
// first test does with its two blocks, because the controller and the editor are reached through
// global instances.
struct Game {
    Game() {
        eng::Log::SetQuiet(true);
        engine = kit::MakeEngine(data.Str());
        engine->MakeCurrent();
        // Subscribed before the boot scene loads, so `lines` holds the boot's events too. Each
        // line is copied, because the reference is only good during the call.
        engine->trace.listeners.Subscribe([this](std::string_view, const nlohmann::ordered_json& line) { lines.push_back(line); });
        EXPECT_TRUE(kit::LoadBoot(*engine));
        // Gives the load at most 120 frames, two seconds of game time, and stops as soon as the
        // level is active.
        for (int i = 0; i < 120 && engine->scenes.ActiveScene().name != "Level1"; ++i) engine->Frame(1.0 / 60.0);
        EXPECT_EQ(engine->scenes.ActiveScene().name, "Level1");
        Seconds(1.5);  // the loading screen has gone
        ui = engine->GetSystem<eng::UiSystem>();
        editor = Tarvex::Analysis::InGameEditor::instance();
    }
    ~Game() {
        engine->Shutdown();
        engine.reset();  // its teardown still traces, into `lines`, which goes before it
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine->Frame(1.0 / 60.0);
    }
    // The path is relative to the editor's own object. A failed ASSERT here leaves only Tap(), so
    // the test carries on and its later checks may fail as a result.
    void Tap(const std::string& path) {
        eng::GameObject* go = editor->gameObject->FindChild(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(ui->IsClickable(go)) << path << " cannot be tapped";
        // The point is worked out once and used for both press and release, so the finger does not
        // move even if the layout does. Each is followed by two frames in which the queued input
        // can be handled.
        const eng::Vec2 at = ui->ClickAt(go);
        engine->input.QueuePointerDown(at);
        Seconds(2.0 / 60);
        engine->input.QueuePointerUp(at);
        Seconds(2.0 / 60);
    }
    void Key(const std::string& k) {
        engine->input.QueueKey(k);
        Seconds(1.0 / 60);
    }
    // Holds a press in the middle of the screen (the crouch on the start platform), then lets go.
    eng::Vec3 SpinAfterHold(double seconds) {
        const eng::Vec2 at{540, 700};
        engine->input.QueuePointerDown(at);
        Seconds(seconds);
        RZ_Helper* helper = Helper();
        // Read while the press is still held, since letting go would start the jump and change the
        // spin. Without a helper or its body the result is zero.
        const eng::Vec3 spin = helper && helper->rb ? helper->rb->GetAngularVelocity() : eng::Vec3(0);
        engine->input.QueuePointerUp(at);
        Seconds(2.0 / 60);
        return spin;
    }
    // Looked up afresh on each call, and null while there is no controller.
    RZ_Helper* Helper() {
        QX_Controller* qx = QX_Controller::Instance();
        return qx ? qx->helper.Get() : nullptr;
    }
    // Returns copies of the matching lines in the order they were traced, so a test can check the
    // sequence as well as the content.
    std::vector<nlohmann::ordered_json> Events(const char* name) {
        std::vector<nlohmann::ordered_json> out;
        for (auto& l : lines)
            if (l["event"] == name) out.push_back(l);
        return out;
    }
    kit::TempDir data;
    std::unique_ptr<eng::Engine> engine;
    eng::UiSystem* ui = nullptr;
    Tarvex::Analysis::InGameEditor* editor = nullptr;
    std::vector<nlohmann::ordered_json> lines;
};

TEST(EditorWholeGame, EditingTheUprightHelpersForceAndForceTypeTakesEffectAtOnce) {
    // Kept outside the two blocks so that both spins can be compared after both games are gone.
    eng::Vec3 editedSpin, plainSpin;
    {
        Game edited;
        ASSERT_NE(edited.editor, nullptr) << "the boot scene brings the editor";
        RZ_Helper* helper = edited.Helper();
        ASSERT_NE(helper, nullptr);
        // If the helper already had a force of 6, the edit would change nothing and the checks
        // below would prove nothing.
        EXPECT_NE(helper->force, 6);
        edited.Tap("Bubble");
        EXPECT_TRUE(edited.editor->isOpen);
        EXPECT_EQ(edited.engine->time.timeScale, 0) << "the game pauses";
        edited.Tap("MainMenu/MembersPage/List/Content/Pelvis.RZ_Helper");
        edited.Tap("MainMenu/MembersPage/List/Content/force/Input");
        // Three backspaces clear a value of up to three characters before the 6 is typed, and
        // return ends the entry.
        for (const char* k : {"backspace", "backspace", "backspace", "6", "return"}) edited.Key(k);
        edited.Tap("MainMenu/MembersPage/List/Content/forceType/Dropdown");
        edited.Tap("Dropdown List/Item 2");
        EXPECT_EQ(helper->force, 6);
        EXPECT_EQ(helper->forceType, eng::ForceMode::Impulse) << "the option's own value, not its position";
        std::vector<std::string> modified;
        for (auto* m : Tarvex::Analysis::MembersEditor::Live()->GetModifiedMembers()) modified.push_back(m->Label());
        // Lists just the two edited fields, in the order they were edited; members that were only
        // shown do not count as modified.
        EXPECT_EQ(modified, (std::vector<std::string>{"force", "forceType"}));
        EXPECT_TRUE(edited.editor->gameObject->FindChild("MainMenu/MembersPage/Modified")->ActiveSelf());
        edited.Tap("MainMenu/Close");
        // Time has to run again before the hold below, or the physics would not move the body.
        EXPECT_EQ(edited.engine->time.timeScale, 1);

        const auto changes = edited.Events("field_changed");
        // Two changes for five keys and one pick: the typing is reported once, when the entry is
        // finished, and not for each key.
        ASSERT_EQ(changes.size(), 2u);
        EXPECT_EQ(changes[0]["object"], "Pelvis");
        EXPECT_EQ(changes[0]["component"], "RZ_Helper");
        EXPECT_EQ(changes[0]["field"], "force");
        EXPECT_EQ(changes[0]["value"], "6");
        EXPECT_EQ(changes[1]["field"], "forceType");
        EXPECT_EQ(changes[1]["value"], "Impulse");
        std::vector<std::string> pages;
        for (auto& e : edited.Events("editor")) pages.push_back(e["page"]);
        // Opening the editor goes on to the members page by itself. Unfolding the helper and the
        // drop-down adds no page event.
        EXPECT_EQ(pages, (std::vector<std::string>{"main", "members", "closed"}));
        editedSpin = edited.SpinAfterHold(0.4);
    }
    {
        Game plain;  // the same run with the editor opened and closed, nothing changed
        // Opening and closing the editor here too leaves the edits as the main difference between
        // the two runs.
        plain.Tap("Bubble");
        plain.Tap("MainMenu/Close");
        plainSpin = plain.SpinAfterHold(0.4);
    }
    // The same held press on the start platform: the edited helper turns the body its new way.
    EXPECT_GT(glm::length(editedSpin - plainSpin), 0.5f) << "spin edited " << editedSpin.x << " plain " << plainSpin.x;
}

TEST(EditorWholeGame, ThePublisherPageListsTheCohortsAndSwitchesThePlayersCohort) {
    Game g;
    const std::vector<std::string> cohorts = Halyard::GetAbTests();
    // With a single cohort there might be no other one to switch to.
    ASSERT_GE(cohorts.size(), 2u);
    // Having no cohort is written as an empty name here and in the later comparisons.
    const std::string before = Halyard::GetPlayerCohort().value_or("");
    g.Tap("Bubble");
    g.Tap("MainMenu/PublisherTab");
    // Gives the page two more frames before its list of choices is read.
    g.Seconds(2.0 / 60);
    auto* page = g.editor->gameObject->FindChild("MainMenu/PublisherPage")->GetComponent<Tarvex::Analysis::HalyardMenu>();
    ASSERT_EQ(page->customButtons.size(), cohorts.size()) << "one choice per cohort, each followed by a spacer";
    EXPECT_EQ(page->actualCohort, before);
    std::string other;
    Tarvex::Analysis::ElementButtonSelection* choice = nullptr;
    for (auto& h : page->customButtons) {
        // The inner circle marks the current cohort, so it must be lit on that choice and dark on
        // the others. With no current cohort, none may be lit.
        EXPECT_EQ(h->innerCircle->gameObject->ActiveSelf(), h->abTestName == before) << h->abTestName;
        if (!choice && h->abTestName != before) choice = h.Get();
    }
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(g.ui->IsClickable(choice->gameObject));
    // The same press and release as Tap(), written out because the choice is known by its object
    // and not by a path.
    const eng::Vec2 at = g.ui->ClickAt(choice->gameObject);
    g.engine->input.QueuePointerDown(at);
    g.Seconds(2.0 / 60);
    g.engine->input.QueuePointerUp(at);
    g.Seconds(2.0 / 60);
    // The switch has to reach both the publisher's own state and the page's copy of it, with no
    // reopening of the page in between.
    EXPECT_EQ(Halyard::GetPlayerCohort().value_or(""), choice->abTestName);
    EXPECT_EQ(page->actualCohort, choice->abTestName);
    EXPECT_TRUE(choice->innerCircle->gameObject->ActiveSelf());
    std::vector<std::string> pages;
    for (auto& e : g.Events("editor")) pages.push_back(e["page"]);
    // Choosing a cohort stays on the publisher page, so no fourth page event follows.
    EXPECT_EQ(pages, (std::vector<std::string>{"main", "members", "publisher"}));
}

}  // namespace
