/*
 * Runs the skin shop: it builds one tile per catalogue skin, sells the first locked one for coins,
 * pays coins for adverts and puts the chosen skin on the player. Tile order is catalogue order,
 * and the first locked tile drives the buy button, the highlight bubbles and the advert reward. A
 * purchase takes the coins first, plays the coin flight and unlocks the skin when the flight ends.
 * Selecting a skin goes through SetPlayerSkin, which swaps the model, tells the inventory's
 * listeners and saves.
 */
#include "game/shop/SkinShopWindow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneIO.h"
#include "game/core/DataManager.h"
#include "game/core/QX_GAME.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/Halyard.h"
#include "game/scoring/Coin.h"
#include "game/scoring/CoinValueGenerator.h"
#include "game/scoring/CueSound.h"
#include "game/shop/InventoryManager.h"
#include "game/shop/ShopScrollView.h"
#include "game/shop/ShopTiles.h"
#include "game/shop/ShopWindowParts.h"
#include "game/shop/TrickShopWindow.h"

void SkinShopWindow::Reflect(eng::TypeBuilder<SkinShopWindow>& t) {
    t.Field("skinCard", &SkinShopWindow::skinCard)
        .Field("skinButtonsParent", &SkinShopWindow::skinButtonsParent)
        .Field("openSkinShopButton", &SkinShopWindow::openSkinShopButton)
        .Field("closeSkinShop", &SkinShopWindow::closeSkinShop)
        .Field("coinsCounterText", &SkinShopWindow::coinsCounterText)
        .Field("buySkinButton", &SkinShopWindow::buySkinButton)
        .Field("buySkinButtonPriceText", &SkinShopWindow::buySkinButtonPriceText)
        .Field("uiCoinPrefab", &SkinShopWindow::uiCoinPrefab)
        .Field("coinsTargetPosition", &SkinShopWindow::coinsTargetPosition)
        .Field("skinObjectsParent", &SkinShopWindow::skinObjectsParent)
        .Field("SkinShopHighlightBubble", &SkinShopWindow::SkinShopHighlightBubble)
        .Field("canvasGroup", &SkinShopWindow::canvasGroup)
        .Field("rvButton", &SkinShopWindow::rvButton)
        .Field("rvButtonRewardText", &SkinShopWindow::rvButtonRewardText)
        .Field("rvButtonCoinsTargetPosition", &SkinShopWindow::rvButtonCoinsTargetPosition)
        .Field("coinsUIAnimator", &SkinShopWindow::coinsUIAnimator)
        .Field("ScrollView", &SkinShopWindow::ScrollView)
        .Field("tileSpacing", &SkinShopWindow::tileSpacing)
        .Method("ShowShop", &SkinShopWindow::ShowShop)
        .Method("OnCloseButtonClick", &SkinShopWindow::OnCloseButtonClick)
        .Method("OnPressedBuySkin", &SkinShopWindow::OnPressedBuySkin)
        .Method("OnPressedWatchRV", &SkinShopWindow::OnPressedWatchRV)
        .Method("EnableDisableHighlight", &SkinShopWindow::EnableDisableHighlight);
}

namespace {
// The clip is named by a pointer to member and read from the live game object at play time; with
// no game object there is no sound.
void Sound(const std::string QX_GAME::*clip, float volume = 1) {
    if (QX_GAME* g = QX_GAME::Instance()) CueSound::Play(g->*clip, volume, false, 1);
}
void SetControlsDisabled(bool off) {
    if (QX_Controller* c = QX_Controller::Instance()) c->bDisableControl = off;
}
template <class F>
void OnClick(eng::Handle<eng::Button>& button, eng::Handle<SkinShopWindow> self, F fn) {
    // The listener holds a handle instead of this, so a click after the window is destroyed does
    // nothing.
    if (eng::Button* b = button.Get()) b->onClick.AddListener([self, fn] {
            if (SkinShopWindow* w = self.Get()) (w->*fn)();
        });
}
}  // namespace

// The game stores the window under a more general type, so the cast gives null if something other
// than a skin shop is there.
SkinShopWindow* ActiveSkinShop() {
    QX_GAME* g = QX_GAME::Instance();
    return g ? dynamic_cast<SkinShopWindow*>(g->skinShopWindow.Get()) : nullptr;
}

// The canvas group's object is the single source for the shown state; an inactive ancestor also
// counts as hidden.
bool SkinShopWindow::IsShown() const {
    eng::CanvasGroup* cg = canvasGroup.Get();
    return cg && cg->gameObject->ActiveInHierarchy();
}

// Buttons are wired before the catalogue is checked, so closing works even when no tiles can be
// built. A second call would add the listeners and tiles again.
void SkinShopWindow::Setup() {
    coinCounterText = coinsCounterText;
    eng::Handle<SkinShopWindow> self(this);
    OnClick(closeSkinShop, self, &SkinShopWindow::OnCloseButtonClick);
    for (auto& b : openSkinShopButton) OnClick(b, self, &SkinShopWindow::ShowShop);
    OnClick(buySkinButton, self, &SkinShopWindow::OnPressedBuySkin);
    OnClick(rvButton, self, &SkinShopWindow::OnPressedWatchRV);

    DataManager* data = DataManager::instance();
    SkinSettings* settings = data ? data->skinSettings : nullptr;
    eng::GameObject* parent = skinButtonsParent.Get();
    if (!settings || !parent) return;
    eng::Engine& engine = Engine();
    for (const SkinRef& skin : settings->skinDatasList) {
        if (!skin) continue;
        eng::GameObject* go = eng::InstantiatePrefab(engine, skinCard, parent);
        SkinLayoutElement* tile = go ? go->GetComponentInChildren<SkinLayoutElement>(true) : nullptr;
        if (!tile) continue;
        // The list size before the append is the tile's place, so a record that yields no tile
        // leaves no gap in the strip.
        shop::PlaceTile(go, static_cast<int>(skinLayoutElementsList.size()), tileSpacing);
        skinLayoutElementsList.emplace_back(tile);
        // Ownership is read from the preferences: 1 means owned, and other values count as locked.
        const bool locked = engine.prefs.GetInt(DataManager::SkinKey(skin->id)) != 1;
        const bool selected = data->currentSkin && data->currentSkin->id == skin->id;
        tile->Setup(skin, locked, selected, this);
    }
    shop::FitStrip(parent, static_cast<int>(skinLayoutElementsList.size()), tileSpacing);
    EnableDisableHighlight();
    // Comes after the tiles are set up, because a later SetUnlocked on the same visuals would
    // clear the mark.
    MarkNextToUnlock();
}

// Plain tiles have no such look, so the mark is set on advanced ones alone.
void SkinShopWindow::MarkNextToUnlock() {
    if (SkinLayoutElement* next = GetNextLockedSkinLayoutElement(); next && next->isAdvanced)
        if (SkinRetakeButtonVisuals* v = next->RetakeVisuals.Get()) v->SetAsNextUnlock();
}

void SkinShopWindow::SetupSkinDatas() {
    SetupSkinObjects();
    if (DataManager* data = DataManager::instance(); data && data->skinSettings) data->skinSettings->SetupPrices();
    EnableDisableHighlight();  // the bubbles follow the prices just written
}

// Binds models to catalogue records by name: a child object has to be named exactly like the
// skin's id. Without a parent of its own, the window uses the player's mesh parent.
void SkinShopWindow::SetupSkinObjects() {
    eng::GameObject* parent = skinObjectsParent.Get();
    if (!parent)
        if (QX_Controller* c = QX_Controller::Instance()) parent = c->skinMeshesParent.Get();
    DataManager* data = DataManager::instance();
    // Emptied before the checks, so repeated calls do not pile up entries.
    skinObjectsList.clear();
    if (!parent || !data || !data->skinSettings) return;
    for (eng::GameObject* child : parent->transform.Children()) {
        skinObjectsList.emplace_back(child);
        for (const SkinRef& s : data->skinSettings->skinDatasList)
            if (s && s->id == child->name) s->skinObject = child;
    }
}

// An id that is not in the catalogue yields an empty record, which SetPlayerSkin ignores.
void SkinShopWindow::SetPlayerItem(const std::string& id) {
    DataManager* data = DataManager::instance();
    if (data && data->skinSettings) SetPlayerSkin(data->skinSettings->GetSkinData(id));
}

void SkinShopWindow::ShowShop() {
    // The trick shop is closed before the controls are disabled, so this window has the last word
    // on them.
    if (QX_GAME* g = QX_GAME::Instance())
        if (auto* tricks = dynamic_cast<TrickShopWindow*>(g->trickShopWindow.Get()); tricks && tricks->IsShown()) tricks->OnCloseButtonClick();
    Sound(&QX_GAME::clickSound);
    SetControlsDisabled(true);
    if (eng::CanvasGroup* cg = canvasGroup.Get()) cg->gameObject->SetActive(true);
    if (QX_GAME* g = QX_GAME::Instance()) {
        eng::Handle<SkinShopWindow> self(this);
        if (eng::Button* b = g->useNowButton.Get()) {
            // The panel's buttons belong to the game object, not to this window. Clearing them
            // first keeps one listener however often the shop is opened, and sends the press to
            // this window.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener([self] { if (SkinShopWindow* w = self.Get()) w->OnPressedUseNow(); });
        }
        if (eng::Button* b = g->notNowButton.Get()) {
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener([self] { if (SkinShopWindow* w = self.Get()) w->OnPressedNotNow(); });
        }
    }
    Halyard::TrackCustomEvent("Open_Skins");
    Engine().trace.Emit("shop_open", {{"shop", "skin"}});
    // The balance may have changed since the last visit, so the button's price and state are
    // worked out again on opening.
    SetupBuySkinButton();
    SetupRVRewardButton();
    DataManager* data = DataManager::instance();
    if (data && data->currentSkin) ScrollTo(data->currentSkin->id);
}

// With 10 tiles, the one at place 6 has layout index 7 and scrolls to 0.7. The check for an empty
// list also prevents a division by zero.
void SkinShopWindow::ScrollTo(const std::string& id) {
    ShopScrollView* sv = ScrollView.Get();
    if (!sv || skinLayoutElementsList.empty()) return;
    sv->SetCurrentScroll(static_cast<float>(LayoutIndex(id)) / static_cast<float>(skinLayoutElementsList.size()));
}

int SkinShopWindow::LayoutIndex(const std::string& id) const {
    const int n = static_cast<int>(skinLayoutElementsList.size());
    for (int i = 0; i < n; ++i) {
        SkinLayoutElement* tile = skinLayoutElementsList[static_cast<size_t>(i)].Get();
        if (tile && tile->skinData && tile->skinData->id == id) return shop::LayoutIndex(i, n);
    }
    // An unknown id shares the first tile's index, so the strip scrolls to its start.
    return 0;
}

void SkinShopWindow::OnCloseButtonClick() {
    Sound(&QX_GAME::clickSound);
    SetControlsDisabled(false);
    // The window is hidden, not destroyed, so its tiles are still there for the next opening.
    if (eng::CanvasGroup* cg = canvasGroup.Get()) cg->gameObject->SetActive(false);
}

void SkinShopWindow::SetupBuySkinButton() {
    eng::Button* buy = buySkinButton.Get();
    if (!buy) return;
    // Hidden first, so it stays hidden once no locked skin is left.
    buy->gameObject->SetActive(false);
    SkinLayoutElement* next = GetNextLockedSkinLayoutElement();
    if (!next || !next->skinData) return;
    buy->gameObject->SetActive(true);
    if (eng::Text* t = buySkinButtonPriceText.Get()) t->text = shop::PriceText(next->skinData->price);
    // A running flight blocks the button too, since the tile being paid for is still locked and
    // would be offered again.
    buy->interactable = shop::CanAfford(next->skinData->price) && !flightRunning;
}

void SkinShopWindow::EnableDisableHighlight() {
    SkinLayoutElement* next = GetNextLockedSkinLayoutElement();
    const bool on = next && next->skinData && shop::CanAfford(next->skinData->price);
    for (auto& b : SkinShopHighlightBubble)
        if (eng::GameObject* go = b.Get()) go->SetActive(on);
}

// Payment and unlocking are separate steps: the coins go and are saved now, while the skin is
// unlocked in onFinished. flightRunning covers the time between and turns further presses away.
void SkinShopWindow::OnPressedBuySkin() {
    SkinLayoutElement* next = GetNextLockedSkinLayoutElement();
    DataManager* data = DataManager::instance();
    // Pressed twice in one frame, or after the coins ran short: nothing is spent.
    if (!next || !next->skinData || !data || flightRunning || !shop::CanAfford(next->skinData->price)) return;
    if (eng::Button* b = buySkinButton.Get()) b->interactable = false;
    Sound(&QX_GAME::buySound);
    // The same truncated amount that CanAfford compared: a price of 25.9 takes 25 coins.
    const CoinAmount price = shop::PriceCoins(next->skinData->price);
    Coin::AddCoins(-price);
    data->SaveData();
    flightRunning = true;
    shop::CoinFlight flight;
    flight.coinPrefab = uiCoinPrefab;
    // The sprites live under the canvas group's object, or under the window itself if there is
    // none.
    flight.parent = canvasGroup ? eng::Handle<eng::GameObject>(canvasGroup->gameObject) : eng::Handle<eng::GameObject>(gameObject);
    flight.from = coinsCounterText ? eng::Handle<eng::GameObject>(coinsCounterText->gameObject) : eng::Handle<eng::GameObject>();
    flight.burstAround = coinsTargetPosition;
    flight.to = buySkinButton ? eng::Handle<eng::GameObject>(buySkinButton->gameObject) : eng::Handle<eng::GameObject>();
    flight.onArrive = [] { Sound(&QX_GAME::collectCoinSound); };
    // The flight lasts well over a second, so the window is looked up again instead of being
    // assumed alive.
    flight.onFinished = [self = eng::Handle<SkinShopWindow>(this)] {
        SkinShopWindow* w = self.Get();
        if (!w) return;
        // Cleared before the unlock, because UnlockSkin refreshes the buy button and that reads
        // this flag.
        w->flightRunning = false;
        w->UnlockNextSkin();
        // Both shops spend the same coins, so a purchase here can change what the trick shop may
        // highlight.
        w->EnableDisableHighlight();
        if (QX_GAME* g = QX_GAME::Instance())
            if (auto* tricks = dynamic_cast<TrickShopWindow*>(g->trickShopWindow.Get())) tricks->EnableDisableHighlight();
    };
    StartRoutine(shop::FlyCoins(Engine(), std::move(flight)));
}

void SkinShopWindow::UnlockNextSkin() {
    SkinLayoutElement* next = GetNextLockedSkinLayoutElement();
    if (!next || !next->skinData) return;
    if (QX_GAME* g = QX_GAME::Instance()) g->ShowNewUnlock(*next->skinData);
    UnlockSkin(next, "coins");
    // Comes after the unlock, so the reward is worked out from the following locked skin.
    SetupRVRewardButton();
}

void SkinShopWindow::UnlockSkin(SkinLayoutElement* tile, const std::string& paidWith) {
    if (!tile || !tile->skinData) return;
    // Unlocking the tile first moves GetNextLockedSkinLayoutElement on, and SetupBuySkinButton
    // below then shows the next skin's price.
    tile->SetLocked(false);
    // Remembered for the panel's use-now button, which equips this tile's skin.
    lastUnlockedSkin = tile;
    const std::string id = tile->skinData->id;
    Halyard::TrackCustomEvent("Unlocking_Skin", nlohmann::ordered_json{{"ID", id}});
    Engine().trace.Emit("shop_buy", {{"shop", "skin"}, {"id", id}, {"price", ToDecimal(shop::PriceCoins(tile->skinData->price))}, {"paidWith", paidWith}});
    if (DataManager* data = DataManager::instance()) {
        // The catalogue's own record is preferred; the tile's record stands in when there is no
        // catalogue or the id is not found there.
        SkinRef record = data->skinSettings ? data->skinSettings->GetSkinData(id) : tile->skinData;
        data->UnlockSkin(record ? record : tile->skinData);  // lists and save
    }
    ScrollTo(id);
    SetupBuySkinButton();
}

void SkinShopWindow::SetupRVRewardButton() {
    // The reward is offered on iOS, and on other platforms to players in the advanced shop test
    // group.
    const bool offered = Engine().app.platform == eng::Platform::IOS || QX_GAME::ABTestIs(ABTests::AdvancedShop);
    if (!offered) return;
    rvButtonRewardAmount = GetRVRewardAmount();
    if (eng::Text* t = rvButtonRewardText.Get()) t->text = "+" + shop::PriceText(static_cast<double>(rvButtonRewardAmount));
}

int64_t SkinShopWindow::GetRVRewardAmount() {
    SkinLayoutElement* next = GetNextLockedSkinLayoutElement();
    if (!next || !next->skinData) {
        // With no locked skin there is no price to base a reward on, so the button disappears as
        // well.
        if (eng::Button* b = rvButton.Get()) b->gameObject->SetActive(false);
        return 0;
    }
    // A quarter of the next skin's price, rounded down: 50 gives 12. A price below 4 gives 0,
    // which OnPressedWatchRV turns away.
    return static_cast<int64_t>(next->skinData->price * 0.25);
}

void SkinShopWindow::OnPressedWatchRV() {
    if (rvButtonRewardAmount <= 0) return;  // nothing to earn (everything owned, or not offered here)
    // This callback runs once the advert is finished. The window stays non-interactable until the
    // coins have landed.
    shop::OfferRewarded(canvasGroup, "Unlock_Skin", [self = eng::Handle<SkinShopWindow>(this)] {
        SkinShopWindow* w = self.Get();
        if (!w) return;
        shop::CoinFlight flight;
        flight.coinPrefab = w->uiCoinPrefab;
        flight.parent = w->canvasGroup ? eng::Handle<eng::GameObject>(w->canvasGroup->gameObject) : eng::Handle<eng::GameObject>(w->gameObject);
        // The coins fly the opposite way to a purchase, from the advert button to the counter.
        flight.from = w->rvButton ? eng::Handle<eng::GameObject>(w->rvButton->gameObject) : eng::Handle<eng::GameObject>();
        flight.burstAround = w->rvButtonCoinsTargetPosition;
        flight.to = w->coinsCounterText ? eng::Handle<eng::GameObject>(w->coinsCounterText->gameObject) : eng::Handle<eng::GameObject>();
        flight.onArrive = [self] {
            Sound(&QX_GAME::collectCoinSound);
            if (SkinShopWindow* win = self.Get())
                if (eng::Animator* a = win->coinsUIAnimator.Get()) a->Play("Increase");
        };
        flight.onFinished = [self] {
            SkinShopWindow* win = self.Get();
            if (!win) return;
            // OfferRewarded leaves the window locked after a success, so it has to be released
            // here.
            if (eng::CanvasGroup* cg = win->canvasGroup.Get()) cg->interactable = true;
            // The coins are credited at the end of the flight, when the sprites have reached the
            // counter, and saved straight after.
            Coin::AddCoins(CoinAmount(static_cast<long>(win->rvButtonRewardAmount)));
            if (DataManager* data = DataManager::instance()) data->SaveData();
            win->Engine().trace.Emit("shop_reward", {{"shop", "skin"}, {"amount", win->rvButtonRewardAmount}});
            win->EnableDisableHighlight();
            if (QX_GAME* g = QX_GAME::Instance())
                if (auto* tricks = dynamic_cast<TrickShopWindow*>(g->trickShopWindow.Get())) tricks->EnableDisableHighlight();
            // Runs after the coins are added, because the button's state depends on the new
            // balance.
            win->SetupBuySkinButton();
        };
        w->StartRoutine(shop::FlyCoins(w->Engine(), std::move(flight)));
    });
}

void SkinShopWindow::OnPressedUseNow() {
    // Equipping goes the same way as a click on the tile, so the selection marks follow. The panel
    // closes even if the tile is gone.
    if (SkinLayoutElement* tile = lastUnlockedSkin.Get(); tile && tile->skinData) OnLayoutElementClick(tile->skinData);
    if (QX_GAME* g = QX_GAME::Instance())
        if (eng::GameObject* p = g->newUnlockPanel.Get()) p->SetActive(false);
}

void SkinShopWindow::OnPressedNotNow() {
    if (QX_GAME* g = QX_GAME::Instance())
        if (eng::GameObject* p = g->newUnlockPanel.Get()) p->SetActive(false);
}

void SkinShopWindow::OnLayoutElementClick(const SkinRef& skinData) {
    SetPlayerSkin(skinData);
    // Tiles are compared by id, not by record, so this also works when the caller passes another
    // record with the same id.
    for (auto& h : skinLayoutElementsList)
        if (SkinLayoutElement* tile = h.Get()) tile->SetSelected(tile->skinData && skinData && tile->skinData->id == skinData->id);
    MarkNextToUnlock();
}

// Makes a skin the current one: models, data store, events, then save. An empty record, or a
// missing data store or catalogue, changes nothing.
void SkinShopWindow::SetPlayerSkin(const SkinRef& skinData) {
    DataManager* data = DataManager::instance();
    if (!data || !data->skinSettings || !skinData) return;
    // The bound models are all switched off first, so the previous skin does not stay visible
    // under the new one.
    for (const SkinRef& s : data->skinSettings->skinDatasList)
        if (s)
            if (eng::GameObject* go = s->skinObject.Get()) go->SetActive(false);
    // Looks up the catalogue's own entry, since that is the one SetupSkinObjects bound a model to.
    // With repeated ids the first entry is taken.
    SkinRef record;
    for (const SkinRef& s : data->skinSettings->skinDatasList)
        if (s && s->id == skinData->id) {
            record = s;
            break;
        }
    if (!record) return;
    if (eng::GameObject* go = record->skinObject.Get()) go->SetActive(true);
    // Set before OnSkinChanged is raised, so listeners that read the data store see the new skin.
    data->currentSkin = record;
    Halyard::TrackCustomEvent("Selecting_Skin", nlohmann::ordered_json{{"ID", record->id}});
    Engine().trace.Emit("equip", {{"kind", "skin"}, {"id", record->id}});
    if (InventoryManager* inv = InventoryManager::Instance()) inv->OnSkinChanged.Invoke();
    data->SaveData();
}

// Compares record addresses, not ids, so a copy of a record finds no tile.
SkinLayoutElement* SkinShopWindow::GetSkinLayoutElement(const SkinData* skinData) const {
    SkinLayoutElement* found = nullptr;
    for (auto& h : skinLayoutElementsList)
        if (SkinLayoutElement* tile = h.Get(); tile && tile->skinData.get() == skinData) found = tile;
    return found;
}

// Skins are sold in catalogue order: a locked skin is not on offer until those before it are
// owned. Null means that no locked tile is left.
SkinLayoutElement* SkinShopWindow::GetNextLockedSkinLayoutElement() const {
    for (auto& h : skinLayoutElementsList)
        if (SkinLayoutElement* tile = h.Get(); tile && tile->locked) return tile;
    return nullptr;
}

// The furthest unlocked tile in catalogue order, which need not be the one bought last;
// lastUnlockedSkin holds that.
SkinLayoutElement* SkinShopWindow::GetLastUnlockedSkinLayoutElement() const {
    SkinLayoutElement* found = nullptr;
    for (auto& h : skinLayoutElementsList)
        if (SkinLayoutElement* tile = h.Get(); tile && !tile->locked) found = tile;
    return found;
}
