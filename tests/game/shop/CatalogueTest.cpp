/*
 * Checks how the skin and trick catalogues set prices, reorder records and look them up, first on
 * small lists built in code and then on the shipped data files. SetupPrices takes no platform
 * argument and follows the engine that is alive, so a test makes its engine first and holds on to
 * it. Records are shared pointers, so the order tests compare identity and not content.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/shop/ShopTypes.h"
#include "game/shop/SkinSettings.h"
#include "game/shop/TrickSettings.h"

namespace {

// The caller must keep the returned engine for the whole test, even where the variable looks
// unused, because its platform selects the price rule.
std::unique_ptr<eng::Engine> MakeEngine(eng::Platform platform) {
    eng::Log::SetQuiet(true);
    game::RegisterShopTypes();
    eng::EngineConfig cfg;
    cfg.platform = platform;
    cfg.loadProject = false;
    return std::make_unique<eng::Engine>(cfg);
}

SkinRef Skin(const std::string& id, bool rv = false) {
    auto s = std::make_shared<SkinData>();
    s->id = id;
    s->isRvSkin = rv;
    return s;
}

SkinSettings Catalogue(int skins) {
    SkinSettings c;
    for (int i = 0; i < skins; ++i) c.skinDatasList.push_back(Skin("s" + std::to_string(i)));
    return c;
}

TEST(CataloguePrices, OffAndroidBothCataloguesFollowTheRoundedCubicCurve) {
    auto engine = MakeEngine(eng::Platform::Desktop);
    // Indexed by place in the list. Place 0 is expected to be negative, so the check on the long
    // list below is about the far end of the curve and not about every price.
    const double expected[] = {-625, 625, 1250, 10000, 25000, 75000, 150000, 250000};
    SkinSettings skins = Catalogue(8);
    TrickSettings tricks;
    for (int i = 0; i < 8; ++i) tricks.trickDatasList.push_back(std::make_shared<TrickData>());
    skins.SetupPrices();
    tricks.SetupPrices();
    for (int i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(skins.skinDatasList[static_cast<size_t>(i)]->price, expected[i]) << "skin place " << i;
        EXPECT_DOUBLE_EQ(tricks.trickDatasList[static_cast<size_t>(i)]->price, expected[i]) << "trick place " << i;
    }
    SkinSettings longList = Catalogue(400);
    longList.SetupPrices();  // far past the 32-bit range: held at its edge, never negative
    EXPECT_GT(longList.skinDatasList.back()->price, 0);
}

TEST(CataloguePrices, OnAndroidPricesGrowByTheirFactorsPerPlace) {
    auto engine = MakeEngine(eng::Platform::Android);
    SkinSettings skins = Catalogue(5);
    TrickSettings tricks;
    for (int i = 0; i < 5; ++i) tricks.trickDatasList.push_back(std::make_shared<TrickData>());
    skins.SetupPrices();
    tricks.SetupPrices();
    // Ten times more per place: 10 * 10^i * 2.5, so place 0 costs 25 and place 2 costs 2500.
    const double expected[] = {25, 250, 2500, 25000, 250000};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(skins.skinDatasList[i]->price, expected[i]);
        EXPECT_DOUBLE_EQ(tricks.trickDatasList[i]->price, expected[i]);
    }
    // Skins can change both base and factor: place 2 gives 4 * 3^2 * 2.5 = 90. Tricks change only
    // the factor here and keep their base of 10: place 3 gives 10 * 2^3 * 2.5 = 200. Calling
    // SetupPrices again replaces the old prices, it does not build on them.
    skins.priceBaseAmount = 4;
    skins.priceRiseAmount = 3;
    tricks.priceRiseMultiplier = 2;
    skins.SetupPrices();
    tricks.SetupPrices();
    EXPECT_DOUBLE_EQ(skins.skinDatasList[2]->price, 4 * 9 * 2.5);
    EXPECT_DOUBLE_EQ(tricks.trickDatasList[3]->price, 8 * 10 * 2.5);
}

TEST(SkinCatalogue, SetFirstSkinDataMovesOneRecordToTheFrontAndCollapsesDuplicates) {
    auto engine = MakeEngine(eng::Platform::Desktop);
    SkinRef a = Skin("a"), b = Skin("b"), c = Skin("c"), stranger = Skin("x");
    struct Case {
        const char* what;
        std::vector<SkinRef> list;
        SkinRef moved;
        std::vector<SkinRef> after;
    };
    // Duplicates collapse only when a record really moves. Moving c in {a, c, b, c} gives {c, a,
    // b}, but {a, b, a} with a already in front stays as it is, and so does a list asked to move a
    // stranger or nothing.
    const Case cases[] = {
        {"middle record", {a, b, c}, c, {c, a, b}},
        {"already first: unchanged, duplicates kept", {a, b, a}, a, {a, b, a}},
        {"not in the list: unchanged", {a, b}, stranger, {a, b}},
        {"none: unchanged", {a, b}, nullptr, {a, b}},
        {"a record listed twice appears once", {a, b, c, b}, c, {c, a, b}},
        {"the moved record listed twice appears once", {a, c, b, c}, c, {c, a, b}},
    };
    for (const Case& k : cases) {
        SkinSettings s;
        s.skinDatasList = k.list;
        s.SetFirstSkinData(k.moved);
        EXPECT_EQ(s.skinDatasList, k.after) << k.what;
    }
}

TEST(SkinCatalogue, GenderRuleLookupsVoicesAndRewardedVideoSkins) {
    auto engine = MakeEngine(eng::Platform::Desktop);
    SkinSettings s;
    SkinRef man = Skin("Man_default"), woman = Skin("Woman_default"), rv1 = Skin("rv1", true), rv2 = Skin("rv2", true);
    // Shares its id with rv1 but is not a video skin, so it tells the lookup by id apart from the
    // filter by flag.
    SkinRef twin = Skin("rv1");
    s.skinDatasList = {man, rv1, woman, rv2, twin};
    EXPECT_EQ(s.GetSkinData("rv1"), twin) << "the last record of a repeated id";
    EXPECT_EQ(s.GetSkinData("nobody"), nullptr);

    s.SetFirstSkinDataBasedOnGender(Genders::None);
    // The male default was in front already, so this shows that no chosen gender leaves it there.
    EXPECT_EQ(s.skinDatasList.front(), man);
    s.SetFirstSkinDataBasedOnGender(Genders::Female);
    EXPECT_EQ(s.skinDatasList.front(), woman);
    s.SetFirstSkinDataBasedOnGender(Genders::Male);
    EXPECT_EQ(s.skinDatasList.front(), man);
    // With an id that no record has, the female choice finds nothing to bring forward and the male
    // default keeps its place.
    s.defaultFemaleSkinDataId = "missing";
    s.SetFirstSkinDataBasedOnGender(Genders::Female);
    EXPECT_EQ(s.skinDatasList.front(), man);

    // The moves above leave the other records in their relative order, so rv1 still comes before
    // rv2.
    EXPECT_EQ(s.GetRVSkinDatasList(), (std::vector<SkinRef>{rv1, rv2}));
    EXPECT_EQ(s.GetCurrentRVSkinData(1), rv2);
    EXPECT_EQ(s.GetCurrentRVSkinData(2), nullptr) << "index equal to the number of video skins";
    EXPECT_EQ(s.GetCurrentRVSkinData(-1), nullptr);

    s.maleJumpAudioClipsList = {"m"};
    s.femaleJumpAudioClipsList = {"f"};
    s.cartoonJumpAudioClipsList = {"c"};
    SkinData voice;
    voice.voiceType = VoiceType::Cartoon;
    EXPECT_EQ(s.GetSkinJumpVoiceAudioClips(&voice), std::vector<std::string>{"c"});
    // A voice value with no clip list of its own must give an empty list.
    voice.voiceType = static_cast<VoiceType>(7);
    EXPECT_TRUE(s.GetSkinJumpVoiceAudioClips(&voice).empty());
}

TEST(ShippedCatalogues, HoldTheSkinsAndTricksTheGameExpects) {
    auto engine = MakeEngine(eng::Platform::Desktop);
    std::string err;
    auto skins = engine->assets.LoadRecord<SkinSettings>("data/SkinSettings.json", &err);
    ASSERT_TRUE(skins) << err;
    auto tricks = engine->assets.LoadRecord<TrickSettings>("data/TrickSettings.json", &err);
    ASSERT_TRUE(tricks) << err;
    // Skins have a lower bound and may grow freely, while the number of tricks is exact: adding a
    // trick to the data means changing the 6 below.
    EXPECT_GE(skins->skinDatasList.size(), 8u);
    EXPECT_EQ(tricks->trickDatasList.size(), 6u);
    EXPECT_TRUE(skins->GetSkinData("Man_default"));
    EXPECT_TRUE(skins->GetSkinData("Woman_default"));
    EXPECT_FALSE(skins->GetRVSkinDatasList().empty());
    for (auto& s : skins->skinDatasList) EXPECT_FALSE(s->icon.empty()) << s->id;
    for (auto& t : tricks->trickDatasList) EXPECT_FALSE(t->icon.empty()) << t->id;
    for (auto* list : {&skins->maleJumpAudioClipsList, &skins->femaleJumpAudioClipsList, &skins->cartoonJumpAudioClipsList}) {
        // Checked before the loop, which would pass on an empty list without testing a single
        // clip.
        EXPECT_FALSE(list->empty());
        for (auto& clip : *list) EXPECT_TRUE(engine->assets.Exists(clip)) << clip;
    }
}

}  // namespace
