/*
 * Checks how the player's coins, choices and owned items are loaded, saved and unlocked. Open
 * starts an engine on the test's temporary directory and wakes a DataManager with its catalogues
 * set; the test then calls LoadData itself. Relaunch ends that engine and opens another on the
 * same directory, so what the second run sees has been through the disk.
 */
#include <gtest/gtest.h>

#include "game/core/DataManager.h"
#include "game/core/FoundationTestKit.h"

namespace {

class PlayerData : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetQuiet(true); }

    // Returns a manager that belongs to the engine made here. A later Open or Relaunch destroys
    // that engine, so pointers taken from an earlier call must not be used afterwards.
    DataManager* Open(eng::Platform platform = eng::Platform::Desktop) {
        // The old engine has to be gone before the next one starts, since both keep their saved
        // data in the same directory.
        engine.reset();
        engine = kit::MakeEngine(dir.Str(), platform);
        // Makes the loads below read the catalogues from their files and not reuse a record
        // already in memory.
        engine->assets.ClearCache();
        auto* go = engine->world.CreateObject("DataManager");
        go->SetActive(false);
        auto* dm = go->AddComponent<DataManager>();
        std::string err;
        dm->skinSettingsFlipCoinsABTest.path = "data/SkinSettings.json";
        dm->skinSettingsFlipCoinsABTest.asset = engine->assets.LoadRecord<SkinSettings>("data/SkinSettings.json", &err);
        dm->trickSettingsFlipCoinsABTest.path = "data/TrickSettings.json";
        dm->trickSettingsFlipCoinsABTest.asset = engine->assets.LoadRecord<TrickSettings>("data/TrickSettings.json", &err);
        go->SetActive(true);  // wakes with its catalogues in place, as from the boot scene
        return dm;
    }
    // Ends the run so the saved settings reach the disk, then opens a new one.
    DataManager* Relaunch(eng::Platform platform = eng::Platform::Desktop) {
        kit::RunFrames(*engine, 1);
        return Open(platform);
    }
    std::vector<std::string> Ids(const std::vector<SkinRef>& list) {
        std::vector<std::string> out;
        for (auto& s : list) out.push_back(s->id);
        return out;
    }

    // Members are destroyed in reverse order, so the engine shuts down while its directory still
    // exists.
    kit::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(PlayerData, AFirstRunOwnsOnlyTheFirstSkinAndTrick) {
    DataManager* dm = Open();
    ASSERT_EQ(DataManager::instance(), dm);
    dm->LoadData();
    EXPECT_EQ(dm->coinsAmount, 0);
    ASSERT_TRUE(dm->currentSkin && dm->currentTrick);
    EXPECT_EQ(dm->currentSkin, dm->skinSettings->skinDatasList[0]);
    EXPECT_EQ(dm->currentTrick, dm->trickSettings->trickDatasList[0]);
    EXPECT_EQ(Ids(dm->unlockedSkinsList), std::vector<std::string>{"Man_default"});
    ASSERT_EQ(dm->lockedSkinsList.size(), dm->skinSettings->skinDatasList.size() - 1);
    // The first catalogue entry is owned, so locked item 0 is catalogue item 1, and so on in
    // catalogue order.
    for (size_t i = 0; i < dm->lockedSkinsList.size(); ++i) EXPECT_EQ(dm->lockedSkinsList[i], dm->skinSettings->skinDatasList[i + 1]);
    EXPECT_EQ(dm->unlockedTricksList.size(), 1u);
    EXPECT_TRUE(dm->SkinIsUnlocked("Man_default"));
    EXPECT_FALSE(dm->SkinIsUnlocked("Woman_default"));
}

TEST_F(PlayerData, AHugeCoinTotalAndTheChoicesSurviveARelaunch) {
    DataManager* dm = Open();
    dm->LoadData();
    // A minus sign, 499 nines and a 7 make 501 characters, far past any built-in integer, so a
    // total squeezed through one would not come back equal.
    mpz_class big("-" + std::string(499, '9') + "7");
    dm->coinsAmount = big;
    dm->highScore = 1234;
    dm->currentRVSkinPercentage = 37.5f;
    dm->gender = Genders::Female;
    dm->UnlockSkin(dm->GetNextSkin());
    dm->currentSkin = dm->unlockedSkinsList.back();
    dm->SaveData();
    // Copied as a string because Relaunch destroys the engine this manager lives in.
    std::string skinId = dm->currentSkin->id;

    dm = Relaunch();
    dm->LoadData();
    EXPECT_EQ(dm->coinsAmount, big);
    EXPECT_EQ(dm->coinsAmount.get_str().size(), 501u);
    EXPECT_EQ(dm->highScore, 1234);
    EXPECT_FLOAT_EQ(dm->currentRVSkinPercentage, 37.5f);
    EXPECT_EQ(dm->gender, Genders::Female);
    EXPECT_EQ(dm->currentSkin->id, skinId);
    EXPECT_EQ(dm->unlockedSkinsList.size(), 2u);
}

TEST_F(PlayerData, LoadingTwiceListsEachItemOnce) {
    DataManager* dm = Open();
    dm->LoadData();
    dm->LoadData();
    EXPECT_EQ(dm->unlockedSkinsList.size() + dm->lockedSkinsList.size(), dm->skinSettings->skinDatasList.size());
    EXPECT_EQ(dm->unlockedTricksList.size() + dm->lockedTricksList.size(), dm->trickSettings->trickDatasList.size());
}

TEST_F(PlayerData, UnlockingToExhaustionEndsWithNoNextItem) {
    DataManager* dm = Open();
    dm->LoadData();
    size_t total = dm->skinSettings->skinDatasList.size();
    std::vector<SkinRef> order;
    // The loop ends only if each unlock moves GetNextSkin on. The assertion inside stops the test
    // if the same skin keeps coming back. One skin is owned from the start, so total - 1 are
    // handed out.
    while (SkinRef next = dm->GetNextSkin()) {
        order.push_back(next);
        dm->UnlockSkin(next);
        ASSERT_LE(order.size(), total);
    }
    EXPECT_EQ(order.size(), total - 1);
    EXPECT_EQ(order.front(), dm->skinSettings->skinDatasList[1]) << "catalogue order";
    EXPECT_EQ(dm->unlockedSkinsList.size(), total);
    dm->UnlockSkin(order.back());
    EXPECT_EQ(dm->unlockedSkinsList.size(), total) << "unlocking an owned skin lists it once";
    while (TrickRef next = dm->GetNextTrick()) dm->UnlockTrick(next);
    EXPECT_EQ(dm->GetNextTrick(), nullptr);
    for (auto& t : dm->trickSettings->trickDatasList) EXPECT_TRUE(dm->TrickIsUnlocked(t->id)) << t->id;
}

TEST_F(PlayerData, ASavedCoinTotalThatIsNotDecimalKeepsTheTotalInMemory) {
    DataManager* dm = Open();
    // Set before any load, so a rejected value shows up as 500 still standing and not as zero.
    dm->coinsAmount = 500;
    // Trailing letters, an exponent, a leading space, a plus sign, a doubled minus and a hex
    // prefix are all refused. A single leading minus is valid, as the 501-character total shows.
    for (const char* bad : {"12abc", "1e6", " 42", "+7", "--1", "0x10"}) {
        engine->prefs.SetString("coinsAmount", bad);
        // A new capture for each value, so the count of one warning belongs to this load alone.
        eng::LogCapture log;
        dm->LoadData();
        EXPECT_EQ(dm->coinsAmount, 500) << bad;
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "coinsAmount"), 1) << bad;
    }
    engine->prefs.DeleteKey("coinsAmount");
    dm->LoadData();
    EXPECT_EQ(dm->coinsAmount, 500) << "an absent total keeps the one in memory";
}

TEST_F(PlayerData, OnIOSTheSavedGenderPicksTheFirstSkinBeforeItIsOwned) {
    DataManager* dm = Open();
    // Written straight to the settings without SaveData, so the iOS run sees a saved gender but no
    // owned skin. The first-run rule then grants whichever skin heads the list, here the woman's.
    engine->prefs.SetInt("gender", 2);
    dm = Relaunch(eng::Platform::IOS);
    dm->LoadData();
    EXPECT_EQ(dm->skinSettings->skinDatasList[0]->id, "Woman_default");
    EXPECT_EQ(dm->currentSkin->id, "Woman_default");
    EXPECT_TRUE(dm->SkinIsUnlocked("Woman_default"));
    EXPECT_FALSE(dm->SkinIsUnlocked("Man_default"));

    // A second manager gives way to the first: after a frame its whole object is gone and the
    // instance is unchanged.
    engine->world.CreateObject("Second")->AddComponent<DataManager>();
    kit::RunFrames(*engine, 1);
    EXPECT_EQ(DataManager::instance(), dm);
    EXPECT_EQ(engine->world.Find("Second"), nullptr);
}

}  // namespace
