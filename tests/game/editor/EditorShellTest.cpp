// The editor shell on the shipped editor prefab: the registries and their queues, the bubble
// (tap, drag and snap, the hide area), opening and closing with the pause, the level, currency
// and unlockable pages, and the single instance.
#include "EditorKit.h"
#include "engine/core/Log.h"
#include "game/core/EditorRegistry.h"
#include "game/editor/BubbleButton.h"
#include "game/editor/EditorPages.h"
#include "game/editor/InGameEditor.h"
#include "support/AllocationCounter.h"

using namespace Tarvex::Analysis;

namespace {

TEST(CustomEvents, QueuesRegistrationsUntilTheFirstSubscriptionThenDeliversAtOnce) {
    CustomEvents<CustomButtonData> q;
    std::vector<std::string> seen;
    CustomButtonData a, b, c;
    a.name = "A";
    b.name = "B";
    c.name = "C";
    q.Add(a);
    q.Add(b);
    EXPECT_TRUE(seen.empty());
    // The callable attaches the real handler and has to run before the pending entries are sent
    // out; otherwise A and B would be announced with nobody listening.
    q.Subscribe([&] { q.OnRegisterAddButton.Subscribe([&](const CustomButtonData& d) { seen.push_back(d.name); }); });
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"})) << "pending entries in order";
    // This callable must not run at all: its text would show up in the list compared below.
    q.Subscribe([&] { seen.push_back("second subscription"); });
    q.Add(c);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"})) << "only the first subscription counts";
}

TEST(LevelsEvents, RefusesLevelsOutsideTheRangeAndAnnouncesBeforeItRemembers) {
    LevelsEvents ev;
    std::vector<std::pair<int, int>> seen;  // (announced, current at that moment)
    ev.OnLevelChange.Subscribe([&](int v) { seen.emplace_back(v, ev.CurrentLevel); });
    // The valid range is 0 to 45 with both ends included, so -1 and 46 fall just outside it and
    // leave no entry in seen.
    for (int v : {-1, 46, 0, 45, 7}) ev.SetValue(v);
    // The second number is the level still stored while the handler runs. When 45 is announced it
    // is 0, and when 7 is announced it is 45. A handler that needs the new level must use its
    // argument.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {45, 0}, {7, 45}}));
    EXPECT_EQ(ev.CurrentLevel, 7);
    // From 7 the calls go to 8, 7 and 6, and Reload stays on 6.
    ev.Next();
    ev.Previous();
    ev.Previous();
    ev.Reload();
    EXPECT_EQ(ev.CurrentLevel, 6);
    ev.ResetGame();
    EXPECT_EQ(ev.CurrentLevel, 0);
    ev.Previous();
    EXPECT_EQ(ev.CurrentLevel, 0) << "no level below the first";
}

// The shipped editor in an engine of its own, with one frame already run. The pointers refer to
// objects of the rig's world and are valid as long as the Shell lives.
struct Shell {
    Shell() : rig(dir.Str()) {
        eng::Log::SetQuiet(true);
        root = rig.Prefab("prefabs/editor/InGameEditor.json");
        editor = root->GetComponent<InGameEditor>();
        bubble = root->FindChild("Bubble")->GetComponent<BubbleButton>();
        rig.Frame();
    }
    // Picks the page names out of the recorded trace lines, in the order they were written, so a
    // test can check the whole path through the editor at once.
    std::vector<std::string> Pages() {
        std::vector<std::string> out;
        for (auto& l : rig.lines)
            if (l["event"] == "editor") out.push_back(l["page"]);
        return out;
    }
    // Declared before rig, which takes its path on construction and still commits preferences when
    // it is destroyed.
    kit::TempDir dir;
    editortest::Rig rig;
    eng::GameObject* root;
    InGameEditor* editor;
    BubbleButton* bubble;
};

TEST(InGameEditor, ATapOnTheBubblePausesTheGameAndClosingRestoresTheTimeScale) {
    Shell s;
    ASSERT_EQ(InGameEditor::instance(), s.editor);
    EXPECT_EQ(s.editor->canvas->sortingOrder, 29999);
    EXPECT_FALSE(s.editor->canSlack) << "no chat service configured";
    // A scale other than 1 shows that closing puts back the remembered value; a plain reset to 1
    // would fail the check below.
    s.rig.engine->time.timeScale = 0.6;  // slow motion
    s.rig.Click(s.bubble->gameObject);
    EXPECT_TRUE(s.editor->isOpen);
    EXPECT_EQ(s.rig.engine->time.timeScale, 0);
    EXPECT_TRUE(s.root->FindChild("MainMenu/MembersPage")->ActiveSelf()) << "the default page";
    EXPECT_FALSE(s.root->FindChild("MainMenu/MembersTab")->GetComponent<eng::Button>()->interactable) << "no script registered";
    s.rig.Click(s.root->FindChild("MainMenu/LevelsTab"));
    EXPECT_TRUE(s.root->FindChild("MainMenu/LevelsPage")->ActiveSelf());
    EXPECT_FALSE(s.root->FindChild("MainMenu/MembersPage")->ActiveSelf());
    s.rig.Click(s.root->FindChild("MainMenu/Close"));
    EXPECT_FALSE(s.editor->isOpen);
    EXPECT_DOUBLE_EQ(s.rig.engine->time.timeScale, 0.6) << "the exact previous scale";
    // Opening traces the menu first and then its default page, so one tap accounts for the first
    // two entries.
    EXPECT_EQ(s.Pages(), (std::vector<std::string>{"main", "members", "levels", "closed"}));

    // A second editor removes itself; the first stays the instance.
    eng::GameObject* second = s.rig.Prefab("prefabs/editor/InGameEditor.json");
    (void)second;
    // The duplicate gets a frame to remove itself before the instances are counted.
    s.rig.Frame();
    EXPECT_EQ(InGameEditor::instance(), s.editor);
    EXPECT_EQ(s.rig.engine->world.CountObjectsOfType<InGameEditor>(), 1);
}

TEST(BubbleButton, ALongPressDragsItAndTheReleaseSnapsToTheNearerEdgeOrHidesIt) {
    Shell s;
    eng::RectTransform* rt = s.bubble->myRect.Get();
    const eng::Vec2 start = s.rig.CentreOf(s.bubble->gameObject);
    s.rig.Press(start);
    // 12 frames of 1/60 s are 0.2 s, which passes the 0.15 s limit between a tap and a drag.
    s.rig.Frame(12);  // past 0.15 s: a drag
    s.rig.MoveTo(start + eng::Vec2(500, -300));
    s.rig.Frame(3);
    EXPECT_TRUE(s.bubble->isDragged);
    EXPECT_FLOAT_EQ(s.bubble->transform().GetLocalScale().x, 1.5f) << "grown while dragged";
    // The bubble rests at x = -470, the left counterpart of the 540 - 70 expected later. Moved by
    // 500 it is at 30, just right of the centre at 0, and this decides which edge it snaps to.
    EXPECT_NEAR(rt->anchoredPosition.x, -470 + 500, 1e-3);
    s.rig.Release(start + eng::Vec2(500, -300));
    EXPECT_FALSE(s.editor->isOpen) << "a drag is no tap";
    // Half a second for the slide to the edge and the shrinking to finish before positions are
    // compared.
    s.rig.Frame(30);
    EXPECT_NEAR(rt->anchoredPosition.x, 540 - 70, 1e-3) << "right of centre: the right edge";
    EXPECT_NEAR(rt->anchoredPosition.y, -550, 1e-3);
    EXPECT_FLOAT_EQ(s.bubble->transform().GetLocalScale().x, 1);

    // Dropped on the hide area it slides away for good.
    const eng::Vec2 at = s.rig.CentreOf(s.bubble->gameObject);
    s.rig.Press(at);
    s.rig.Frame(12);
    s.rig.MoveTo({540, 100});
    s.rig.Frame(2);
    s.rig.Release({540, 100});
    s.rig.Frame(30);
    EXPECT_FALSE(s.bubble->isUsable);
    EXPECT_LE(rt->anchoredPosition.y, -1200);
    // The click goes to wherever the bubble ended up; being unusable, it must not open the editor.
    s.rig.Click(s.rig.CentreOf(s.bubble->gameObject));
    EXPECT_FALSE(s.editor->isOpen);
}

TEST(LevelsMenu, ShowsLevelButtonsRegisteredBeforeItFirstShowedAndSendsTypedLevels) {
    Shell s;
    std::vector<int> asked;
    LevelsEvents::Get().OnLevelChange.Subscribe([&](int v) { asked.push_back(v); });
    CustomButtonData add5;
    add5.name = "Add 5 levels";
    // Goes through SetValue, so the jump is announced and held to the valid range like any other
    // change. From level 0 it asks for 5.
    add5.action = [] { LevelsEvents::Get().SetValue(LevelsEvents::Get().CurrentLevel + 5); };
    // Registered before the page has ever been shown, so the entry waits in the queue until the
    // page subscribes.
    LevelsEvents::Get().events.Add(add5);
    s.editor->OpenInGameEditor();
    s.rig.Click(s.root->FindChild("MainMenu/LevelsTab"));
    s.rig.Frame();
    eng::GameObject* rows = s.root->FindChild("MainMenu/LevelsPage/Buttons/List/Content");
    // Checked with ASSERT because the lines below index the first row.
    ASSERT_EQ(rows->transform.Children().size(), 1u);
    EXPECT_EQ(rows->transform.Children()[0]->GetComponent<CustomButtonUI>()->buttonText->text, "Add 5 levels");
    s.rig.Click(rows->transform.Children()[0]);
    auto* page = s.root->FindChild("MainMenu/LevelsPage")->GetComponent<LevelsMenu>();
    s.rig.Frame();
    EXPECT_EQ(page->inputField->text, "5");
    // Of these, 12 alone gets through: x is no number, 99 is above 45 and -3 is below 0. The level
    // is thus 12 when Next is clicked, which gives the 13 at the end.
    for (const char* typed : {"12", "x", "99", "-3"}) {
        page->inputField->SetTextWithoutNotify(typed);
        page->SetFromInputField();
    }
    s.rig.Click(s.root->FindChild("MainMenu/LevelsPage/Next"));
    EXPECT_EQ(asked, (std::vector<int>{5, 12, 13})) << "text that is no number and levels out of range are ignored";
}

TEST(UnlockableMenu, EquippingAnItemUnequipsTheOthersOfItsCategory) {
    Shell s;
    struct Item {
        bool unlocked = false, equipped = false;
    };
    // Static storage lets the accessors below reach the items without capturing them, and keeps
    // the items alive for as long as the registered entries may call back. It also keeps old
    // values, hence the reset on the next line.
    static Item items[3];
    for (auto& i : items) i = {};
    const char* cats[] = {"Hats", "Hats", "Shoes"};
    for (int i = 0; i < 3; ++i) {
        CustomUnlockableData d;
        d.name = "Item" + std::to_string(i);
        d.category = cats[i];
        // Orders are 3, 2 and 1, so the rows come out reversed: Item2, Item1, Item0. The row
        // indexes used below depend on this.
        d.order = 3 - i;
        d.getIsUnlock = [i] { return items[i].unlocked; };
        d.setIsUnlock = [i](bool v) { items[i].unlocked = v; };
        d.getIsEquiped = [i] { return items[i].equipped; };
        d.setIsEquiped = [i](bool v) { items[i].equipped = v; };
        UnlockableEvents::Get().events.Add(d);
    }
    // Set directly and not through a row, so there is an equipped item in Shoes before any hat is
    // touched.
    items[2].equipped = true;
    s.editor->OpenInGameEditor();
    s.rig.Click(s.root->FindChild("MainMenu/UnlockablesTab"));
    auto* page = s.root->FindChild("MainMenu/UnlockablesPage")->GetComponent<UnlockableMenu>();
    auto rows = page->customUnlockableArea->Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->name, "Item2") << "sorted by order";
    EXPECT_EQ(page->selectedCategory, "Shoes") << "the first category in row order";
    page->ShowCategory("Hats");
    rows[1]->equipedToggle->SetIsOn(true);  // Item1
    // Item1 was equipped a line earlier; equipping Item0 has to take it off again, since both are
    // hats.
    rows[2]->equipedToggle->SetIsOn(true);  // Item0
    EXPECT_TRUE(items[0].equipped);
    EXPECT_FALSE(items[1].equipped);
    EXPECT_TRUE(items[2].equipped) << "another category is untouched";
    // Acts on the category on show, Hats, so the shoe stays locked.
    page->AllNone(true);
    EXPECT_TRUE(items[0].unlocked && items[1].unlocked);
    EXPECT_FALSE(items[2].unlocked);
    page->ResetAll();
    EXPECT_FALSE(items[0].unlocked || items[1].unlocked || items[2].unlocked);
}

TEST(CurrenciesMenu, SetsTheCurrentCurrencyNeverBelowZero) {
    Shell s;
    static int coins = 10;
    // A static is initialised once for the whole process, so the start value is set again in case
    // the test is repeated.
    coins = 10;
    CustomCurrencyData c;
    c.name = "Coins";
    c.getCurrency = [] { return coins; };
    c.setCurrency = [](int v) { coins = v; };
    CurrenciesEvents::Get().eventsCurrency.Add(c);
    CustomButtonData plus5;
    plus5.name = "+5";
    // The category matches the currency's name, which ties the button to the page of that
    // currency.
    plus5.category = "Coins";
    // Changes the variable directly, bypassing setCurrency, so the box can be right afterwards
    // only if the click makes the page read the value again.
    plus5.action = [] { coins += 5; };
    CurrenciesEvents::Get().eventsButton.Add(plus5);
    s.editor->OpenInGameEditor();
    s.rig.Click(s.root->FindChild("MainMenu/CurrenciesTab"));
    auto* page = s.root->FindChild("MainMenu/CurrenciesPage")->GetComponent<CurrenciesMenu>();
    EXPECT_EQ(CurrenciesEvents::Get().currentCurrency, "Coins");
    EXPECT_EQ(page->inputField->text, "10");
    // 10 - 25 would be -15; the page stores 0.
    page->Remove(25);
    EXPECT_EQ(coins, 0);
    page->Add(7);
    EXPECT_EQ(coins, 7);
    eng::GameObject* rows = s.root->FindChild("MainMenu/CurrenciesPage/Buttons/List/Content");
    ASSERT_EQ(rows->transform.Children().size(), 1u);
    s.rig.Click(rows->transform.Children()[0]);
    EXPECT_EQ(coins, 12);
    EXPECT_EQ(page->inputField->text, "12") << "the button's click refreshes the box";
}

TEST(InGameEditor, ItsFramesAllocateNothingWhileClosedOrOpenAndIdle) {
    Shell s;
    // Closed is measured first, then the same shell is opened and measured again.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        if (open) s.editor->OpenInGameEditor();
        s.rig.Frame(30);  // settled: pages built, texts laid out
        allocations = 0;
        counting = true;
        s.rig.Frame(60);
        // Counting stops before the check, so nothing the test framework allocates is included.
        counting = false;
        EXPECT_EQ(allocations.load(), 0);
    }
}

}  // namespace
