/*
 * Prices the skin and trick catalogues by list place and looks items up in them. A price belongs
 * to the place, not to the item: moving a skin to the front leaves the prices as they are until
 * SetupPrices runs again. Empty entries are tolerated, but they still use up a place.
 */
#include <algorithm>
#include <cmath>

#include "game/shop/CataloguePrices.h"
#include "game/shop/SkinSettings.h"
#include "game/shop/TrickSettings.h"

namespace {
// With no current engine this is false, so the non-Android curve applies.
bool OnAndroid() {
    eng::Engine* e = eng::Engine::Current();
    return e && e->app.platform == eng::Platform::Android;
}
}  // namespace

void SkinSettings::SetupPrices() {
    bool android = OnAndroid();
    for (size_t i = 0; i < skinDatasList.size(); ++i) {
        if (!skinDatasList[i]) continue;
        int place = static_cast<int>(i);
        // On Android, base 100 and rise 1.5 at place 2 give 100 x 2.25 x 2.5 = 562.5. Elsewhere
        // place 3 gives 8 x 500 + 250 = 4250, rounded down to 4000, so 10000.
        skinDatasList[i]->price = android ? priceBaseAmount * std::pow(priceRiseAmount, place) * 2.5 : NonAndroidCataloguePrice(place);
    }
}

SkinRef SkinSettings::GetSkinData(const std::string& id) const {
    SkinRef found;
    // The loop runs to the end, so among duplicate ids the last entry wins; GetTrickData does the
    // same.
    for (const SkinRef& s : skinDatasList)
        if (s && s->id == id) found = s;
    return found;
}

const std::vector<std::string>& SkinSettings::GetSkinJumpVoiceAudioClips(const SkinData* skinData) const {
    // Static, so the returned reference stays valid when there is no skin or no matching voice
    // type.
    static const std::vector<std::string> none;
    if (!skinData) return none;
    switch (skinData->voiceType) {
        case VoiceType::Male: return maleJumpAudioClipsList;
        case VoiceType::Female: return femaleJumpAudioClipsList;
        case VoiceType::Cartoon: return cartoonJumpAudioClipsList;
    }
    return none;
}

std::vector<SkinRef> SkinSettings::GetRVSkinDatasList() const {
    std::vector<SkinRef> out;
    for (const SkinRef& s : skinDatasList)
        if (s && s->isRvSkin) out.push_back(s);
    return out;
}

SkinRef SkinSettings::GetCurrentRVSkinData() const {
    return GetCurrentRVSkinData(currentRVSkinIndexSource ? currentRVSkinIndexSource() : 0);
}

SkinRef SkinSettings::GetCurrentRVSkinData(int index) const {
    std::vector<SkinRef> rv = GetRVSkinDatasList();
    // The index counts within the filtered list, not the whole catalogue; outside it the result is
    // null.
    if (index < 0 || static_cast<size_t>(index) >= rv.size()) return nullptr;
    return rv[static_cast<size_t>(index)];
}

void SkinSettings::SetFirstSkinData(const SkinRef& skinData) {
    if (!skinData || skinDatasList.empty() || skinDatasList.front() == skinData) return;
    // A skin that is not in the catalogue is refused, since the code below would add it instead of
    // moving it.
    if (std::find(skinDatasList.begin(), skinDatasList.end(), skinData) == skinDatasList.end()) return;
    std::vector<SkinRef> reordered{skinData};
    // The search also drops repeats: A, B, A, C with C moved first becomes C, A, B.
    for (const SkinRef& s : skinDatasList)
        if (std::find(reordered.begin(), reordered.end(), s) == reordered.end()) reordered.push_back(s);
    skinDatasList = std::move(reordered);
}

void SkinSettings::SetFirstSkinDataBasedOnGender() { SetFirstSkinDataBasedOnGender(genderSource ? genderSource() : Genders::None); }

void SkinSettings::SetFirstSkinDataBasedOnGender(Genders gender) {
    if (gender == Genders::Female) SetFirstSkinData(GetSkinData(defaultFemaleSkinDataId));
    else if (gender == Genders::Male) SetFirstSkinData(GetSkinData(defaultMaleSkinDataId));
}

void TrickSettings::SetupPrices() {
    bool android = OnAndroid();
    for (size_t i = 0; i < trickDatasList.size(); ++i) {
        if (!trickDatasList[i]) continue;
        int place = static_cast<int>(i);
        // Place 0 costs 25 on Android whatever the multiplier; with multiplier 2, place 3 costs 8
        // x 10 x 2.5 = 200.
        trickDatasList[i]->price = android ? std::pow(priceRiseMultiplier, place) * 10 * 2.5 : NonAndroidCataloguePrice(place);
    }
}

TrickRef TrickSettings::GetTrickData(const std::string& id) const {
    TrickRef found;
    for (const TrickRef& t : trickDatasList)
        if (t && t->id == id) found = t;
    return found;
}
