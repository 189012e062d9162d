/*
 * Sells tricks in strip order and keeps the shop's widgets in step with what is owned. Setup
 * builds one tile per catalogue record from the saved prefs; from then on the first tile still
 * locked decides the price, the buy button, the video reward and the highlight bubbles. A purchase
 * spends and saves in OnPressedBuyTrick, and UnlockNextTrick follows when the coin flight ends,
 * with flightRunning blocking a second purchase in between. A choice goes through
 * OnLayoutElementClick to SetPlayerTrick, which writes the controller's pose and the saved current
 * trick. SetupTrickDatas must have written the prices before the shop is shown.
 */
#include "game/shop/TrickShopWindow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
#include "game/shop/SkinShopWindow.h"

// The tile list, the reward amount and flightRunning are not registered: they are run-time state,
// filled by Setup and the button handlers.
void TrickShopWindow::Reflect(eng::TypeBuilder<TrickShopWindow>& t) {
    t.Field("trickCard", &TrickShopWindow::trickCard)
        .Field("root", &TrickShopWindow::root)
        .Field("openTrickShopButton", &TrickShopWindow::openTrickShopButton)
        .Field("closeTrickShop", &TrickShopWindow::closeTrickShop)
        .Field("coinsCounterText", &TrickShopWindow::coinsCounterText)
        .Field("buyTrickButton", &TrickShopWindow::buyTrickButton)
        .Field("buyTrickButtonPriceText", &TrickShopWindow::buyTrickButtonPriceText)
        .Field("uiCoinPrefab", &TrickShopWindow::uiCoinPrefab)
        .Field("coinsTargetPosition", &TrickShopWindow::coinsTargetPosition)
        .Field("trickShopHighlightBubble", &TrickShopWindow::trickShopHighlightBubble)
        .Field("canvasGroup", &TrickShopWindow::canvasGroup)
        .Field("rvButton", &TrickShopWindow::rvButton)
        .Field("rvButtonRewardText", &TrickShopWindow::rvButtonRewardText)
        .Field("rvButtonCoinsTargetPosition", &TrickShopWindow::rvButtonCoinsTargetPosition)
        .Field("coinsUIAnimator", &TrickShopWindow::coinsUIAnimator)
        .Field("ScrollView", &TrickShopWindow::ScrollView)
        .Field("tileSpacing", &TrickShopWindow::tileSpacing)
        .Method("ShowShop", &TrickShopWindow::ShowShop)
        .Method("OnCloseButtonClick", &TrickShopWindow::OnCloseButtonClick)
        .Method("OnPressedBuyTrick", &TrickShopWindow::OnPressedBuyTrick)
        .Method("OnPressedWatchRV", &TrickShopWindow::OnPressedWatchRV)
        .Method("EnableDisableHighlight", &TrickShopWindow::EnableDisableHighlight);
}

namespace {
// Takes a pointer to member, so callers can name a clip without holding the game object; with no
// game instance nothing plays.
void Sound(const std::string QX_GAME::*clip, float volume = 1) {
    if (QX_GAME* g = QX_GAME::Instance()) CueSound::Play(g->*clip, volume, false, 1);
}
// A plain flag, not a count: the last writer wins, however many windows have asked for the
// controls to be off.
void SetControlsDisabled(bool off) {
    if (QX_Controller* c = QX_Controller::Instance()) c->bDisableControl = off;
}
// The listener holds a handle and looks the window up at click time, so a click after the window
// is gone does nothing. Listeners add up: running Setup twice would make one click act twice.
template <class F>
void OnClick(eng::Handle<eng::Button>& button, eng::Handle<TrickShopWindow> self, F fn) {
    if (eng::Button* b = button.Get()) b->onClick.AddListener([self, fn] {
            if (TrickShopWindow* w = self.Get()) (w->*fn)();
        });
}
}  // namespace

// Also null when the linked window is not a trick shop, because of the dynamic_cast.
TrickShopWindow* ActiveTrickShop() {
    QX_GAME* g = QX_GAME::Instance();
    return g ? dynamic_cast<TrickShopWindow*>(g->trickShopWindow.Get()) : nullptr;
}

// Tests the whole hierarchy, so a window under an inactive parent counts as hidden, as does one
// without a canvas group.
bool TrickShopWindow::IsShown() const {
    eng::CanvasGroup* cg = canvasGroup.Get();
    return cg && cg->gameObject->ActiveInHierarchy();
}

void TrickShopWindow::Setup() {
    // The inherited field has nearly the same name; this hands the base class the counter text
    // configured on this window.
    coinCounterText = coinsCounterText;
    eng::Handle<TrickShopWindow> self(this);
    // Buttons are wired before the catalogue check below, so opening and closing work even when
    // there are no tiles to build.
    OnClick(closeTrickShop, self, &TrickShopWindow::OnCloseButtonClick);
    for (auto& b : openTrickShopButton) OnClick(b, self, &TrickShopWindow::ShowShop);
    OnClick(buyTrickButton, self, &TrickShopWindow::OnPressedBuyTrick);
    OnClick(rvButton, self, &TrickShopWindow::OnPressedWatchRV);

    DataManager* data = DataManager::instance();
    TrickSettings* settings = data ? data->trickSettings : nullptr;
    eng::GameObject* parent = root.Get();
    if (!settings || !parent) return;
    eng::Engine& engine = Engine();
    for (const TrickRef& trick : settings->trickDatasList) {
        if (!trick) continue;
        eng::GameObject* go = eng::InstantiatePrefab(engine, trickCard, parent);
        TrickLayoutElement* tile = go ? go->GetComponentInChildren<TrickLayoutElement>(true) : nullptr;
        if (!tile) continue;
        // The slot is the number of tiles made so far, not the catalogue index, so a skipped
        // record leaves no gap: if the second of three is skipped, the third takes slot 1.
        shop::PlaceTile(go, static_cast<int>(trickLayoutElementsList.size()), tileSpacing);
        trickLayoutElementsList.emplace_back(tile);
        // Ownership is a pref equal to exactly 1; any other value leaves the tile locked.
        const bool locked = engine.prefs.GetInt(DataManager::TrickKey(trick->id)) != 1;
        const bool selected = data->currentTrick && data->currentTrick->id == trick->id;
        tile->Setup(trick, locked, selected, this);
    }
    shop::FitStrip(parent, static_cast<int>(trickLayoutElementsList.size()), tileSpacing);
    // Both calls search the tiles for the first locked one, so they have to follow the loop.
    EnableDisableHighlight();
    MarkNextToUnlock();
}

// Affects only a next tile flagged isAdvanced. It has to be repeated after selection changes,
// since OnLayoutElementClick calls SetSelected on the tiles first.
void TrickShopWindow::MarkNextToUnlock() {
    if (TrickLayoutElement* next = GetNextLockedTrickLayoutElement(); next && next->isAdvanced)
        if (SkinRetakeButtonVisuals* v = next->RetakeVisuals.Get()) v->SetAsNextUnlock();
}



// An id that is not in the catalogue yields an empty reference, which SetPlayerTrick ignores, so
// the current trick stays.
void TrickShopWindow::SetPlayerItem(const std::string& id) {
    DataManager* data = DataManager::instance();
    if (data && data->trickSettings) SetPlayerTrick(data->trickSettings->GetTrickData(id));
}

void TrickShopWindow::ShowShop() {
    // The other shop is closed before this one disables the controls and activates its canvas, so
    // the two are not left open together and this window has the last word on the control flag.
    if (QX_GAME* g = QX_GAME::Instance())
        if (auto* skins = dynamic_cast<SkinShopWindow*>(g->skinShopWindow.Get()); skins && skins->IsShown()) skins->OnCloseButtonClick();
    Sound(&QX_GAME::clickSound);
    SetControlsDisabled(true);
    if (eng::CanvasGroup* cg = canvasGroup.Get()) cg->gameObject->SetActive(true);
    if (QX_GAME* g = QX_GAME::Instance()) {
        eng::Handle<TrickShopWindow> self(this);
        if (eng::Button* b = g->useNowButton.Get()) {
            // The unlock panel's buttons belong to the game object, not to this window. Clearing
            // them first keeps repeated openings from stacking handlers and makes the panel answer
            // to the shop opened last.
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener([self] { if (TrickShopWindow* w = self.Get()) w->OnPressedUseNow(); });
        }
        if (eng::Button* b = g->notNowButton.Get()) {
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener([self] { if (TrickShopWindow* w = self.Get()) w->OnPressedNotNow(); });
        }
    }
    Halyard::TrackCustomEvent("Open_Tricks");
    Engine().trace.Emit("shop_open", {{"shop", "trick"}});
    // The coin balance may have changed since the shop was last open, so price, affordability and
    // reward are worked out again on each opening.
    SetupBuyTrickButton();
    SetupRVRewardButton();
    DataManager* data = DataManager::instance();
    if (data && data->currentTrick) ScrollTo(data->currentTrick->id);
}

// Turns a tile position into a fraction of the strip: layout index 3 among 12 tiles gives 0.25.
// The empty check prevents a division by zero, and the float casts keep the quotient from being
// cut to 0.
void TrickShopWindow::ScrollTo(const std::string& id) {
    ShopScrollView* sv = ScrollView.Get();
    if (!sv || trickLayoutElementsList.empty()) return;
    sv->SetCurrentScroll(static_cast<float>(LayoutIndex(id)) / static_cast<float>(trickLayoutElementsList.size()));
}

// Uses the first tile with this id. An unknown id gives 0, which ScrollTo turns into scroll
// position 0.
int TrickShopWindow::LayoutIndex(const std::string& id) const {
    const int n = static_cast<int>(trickLayoutElementsList.size());
    for (int i = 0; i < n; ++i) {
        TrickLayoutElement* tile = trickLayoutElementsList[static_cast<size_t>(i)].Get();
        if (tile && tile->trickData && tile->trickData->id == id) return shop::LayoutIndex(i, n);
    }
    return 0;
}

void TrickShopWindow::OnCloseButtonClick() {
    Sound(&QX_GAME::clickSound);
    SetControlsDisabled(false);
    if (eng::CanvasGroup* cg = canvasGroup.Get()) cg->gameObject->SetActive(false);
}

void TrickShopWindow::SetupBuyTrickButton() {
    eng::Button* buy = buyTrickButton.Get();
    if (!buy) return;
    // Hidden first, so every early return below leaves no buy button when nothing is left to sell.
    buy->gameObject->SetActive(false);
    TrickLayoutElement* next = GetNextLockedTrickLayoutElement();
    if (!next || !next->trickData) return;
    buy->gameObject->SetActive(true);
    if (eng::Text* t = buyTrickButtonPriceText.Get()) t->text = shop::PriceText(next->trickData->price);
    // A trick that costs too much still shows its price; only the press is refused. The same holds
    // while a flight is under way.
    buy->interactable = shop::CanAfford(next->trickData->price) && !flightRunning;
}

// Depends on both the balance and the next price, so it must be called again after either changes
// or a trick is unlocked.
void TrickShopWindow::EnableDisableHighlight() {
    TrickLayoutElement* next = GetNextLockedTrickLayoutElement();
    const bool on = next && next->trickData && shop::CanAfford(next->trickData->price);
    for (auto& b : trickShopHighlightBubble)
        if (eng::GameObject* go = b.Get()) go->SetActive(on);
}

void TrickShopWindow::OnPressedBuyTrick() {
    TrickLayoutElement* next = GetNextLockedTrickLayoutElement();
    DataManager* data = DataManager::instance();
    // Pressed twice in one frame, or after the coins ran short: nothing is spent.
    if (!next || !next->trickData || !data || flightRunning || !shop::CanAfford(next->trickData->price)) return;
    if (eng::Button* b = buyTrickButton.Get()) b->interactable = false;
    Sound(&QX_GAME::buySound);
    // The price is converted once to a coin amount, and the same conversion is used for the trace
    // in UnlockNextTrick.
    const CoinAmount price = shop::PriceCoins(next->trickData->price);
    Coin::AddCoins(-price);
    data->SaveData();
    // Set before the routine starts, because onFinished clears it; setting it afterwards could
    // overwrite that.
    flightRunning = true;
    shop::CoinFlight flight;
    flight.coinPrefab = uiCoinPrefab;
    // Coins are parented to the canvas group's object, or to the window's own when none is set.
    // They fly from the counter to the buy button, the reverse of the video reward, which flies
    // towards the counter.
    flight.parent = canvasGroup ? eng::Handle<eng::GameObject>(canvasGroup->gameObject) : eng::Handle<eng::GameObject>(gameObject);
    flight.from = coinsCounterText ? eng::Handle<eng::GameObject>(coinsCounterText->gameObject) : eng::Handle<eng::GameObject>();
    flight.burstAround = coinsTargetPosition;
    flight.to = buyTrickButton ? eng::Handle<eng::GameObject>(buyTrickButton->gameObject) : eng::Handle<eng::GameObject>();
    flight.onArrive = [] { Sound(&QX_GAME::collectCoinSound); };
    flight.onFinished = [self = eng::Handle<TrickShopWindow>(this)] {
        TrickShopWindow* w = self.Get();
        if (!w) return;
        // Cleared before UnlockNextTrick, which refreshes the buy button through
        // SetupBuyTrickButton; with the flag still set, that button would stay disabled.
        w->flightRunning = false;
        w->UnlockNextTrick();
        w->EnableDisableHighlight();
        // Both shops spend the same coins, so the skin shop's bubbles are brought up to date as
        // well.
        if (QX_GAME* g = QX_GAME::Instance())
            if (auto* skins = dynamic_cast<SkinShopWindow*>(g->skinShopWindow.Get())) skins->EnableDisableHighlight();
    };
    StartRoutine(shop::FlyCoins(Engine(), std::move(flight)));
}



void TrickShopWindow::SetupRVRewardButton() {
    // Where the video is not offered, the amount keeps its initial 0, and OnPressedWatchRV then
    // returns at once.
    const bool offered = Engine().app.platform == eng::Platform::IOS || QX_GAME::ABTestIs(ABTests::AdvancedShop);
    if (!offered) return;
    rvButtonRewardAmount = GetRVRewardAmount();
    if (eng::Text* t = rvButtonRewardText.Get()) t->text = "+" + shop::PriceText(static_cast<double>(rvButtonRewardAmount));
}

// Besides computing, it hides the video button when no trick is locked. The quarter is cut to a
// whole number: a price of 250 gives 62, and a price below 4 gives 0, which makes the button do
// nothing.
int64_t TrickShopWindow::GetRVRewardAmount() {
    TrickLayoutElement* next = GetNextLockedTrickLayoutElement();
    if (!next || !next->trickData) {
        if (eng::Button* b = rvButton.Get()) b->gameObject->SetActive(false);
        return 0;
    }
    return static_cast<int64_t>(next->trickData->price * 0.25);
}

void TrickShopWindow::OnPressedWatchRV() {
    if (rvButtonRewardAmount <= 0) return;  // nothing to earn (everything owned, or not offered here)
    shop::OfferRewarded(canvasGroup, "Unlock_Trick", [self = eng::Handle<TrickShopWindow>(this)] {
        TrickShopWindow* w = self.Get();
        if (!w) return;
        shop::CoinFlight flight;
        flight.coinPrefab = w->uiCoinPrefab;
        flight.parent = w->canvasGroup ? eng::Handle<eng::GameObject>(w->canvasGroup->gameObject) : eng::Handle<eng::GameObject>(w->gameObject);
        flight.from = w->rvButton ? eng::Handle<eng::GameObject>(w->rvButton->gameObject) : eng::Handle<eng::GameObject>();
        flight.burstAround = w->rvButtonCoinsTargetPosition;
        flight.to = w->coinsCounterText ? eng::Handle<eng::GameObject>(w->coinsCounterText->gameObject) : eng::Handle<eng::GameObject>();
        flight.onArrive = [self] {
            Sound(&QX_GAME::collectCoinSound);
            if (TrickShopWindow* win = self.Get())
                if (eng::Animator* a = win->coinsUIAnimator.Get()) a->Play("Increase");
        };
        flight.onFinished = [self] {
            TrickShopWindow* win = self.Get();
            if (!win) return;
            // The group passed to OfferRewarded is made interactable here, once the coins have
            // landed, rather than when the video ends.
            if (eng::CanvasGroup* cg = win->canvasGroup.Get()) cg->interactable = true;
            // The coins are credited before the bubbles and the buy button are refreshed below,
            // since both compare the balance with the next price.
            Coin::AddCoins(CoinAmount(static_cast<long>(win->rvButtonRewardAmount)));
            if (DataManager* data = DataManager::instance()) data->SaveData();
            win->Engine().trace.Emit("shop_reward", {{"shop", "trick"}, {"amount", win->rvButtonRewardAmount}});
            win->EnableDisableHighlight();
            if (QX_GAME* g = QX_GAME::Instance())
                if (auto* skins = dynamic_cast<SkinShopWindow*>(g->skinShopWindow.Get())) skins->EnableDisableHighlight();
            win->SetupBuyTrickButton();
        };
        w->StartRoutine(shop::FlyCoins(w->Engine(), std::move(flight)));
    });
}


// Only closes the panel: the new trick stays owned and the earlier choice stays current.
void TrickShopWindow::OnPressedNotNow() {
    if (QX_GAME* g = QX_GAME::Instance())
        if (eng::GameObject* p = g->newUnlockPanel.Get()) p->SetActive(false);
}

// Does not check the lock, so callers must pass an owned trick. Tiles are matched by id rather
// than by pointer, so another record with the same id selects the same tile.
void TrickShopWindow::OnLayoutElementClick(const TrickRef& trickData) {
    SetPlayerTrick(trickData);
    for (auto& h : trickLayoutElementsList)
        if (TrickLayoutElement* tile = h.Get()) tile->SetSelected(tile->trickData && trickData && tile->trickData->id == trickData->id);
    MarkNextToUnlock();
}


// Compares record addresses, not ids: a copy of a record is not found.
TrickLayoutElement* TrickShopWindow::GetTrickLayoutElement(const TrickData* trickData) const {
    TrickLayoutElement* found = nullptr;
    for (auto& h : trickLayoutElementsList)
        if (TrickLayoutElement* tile = h.Get(); tile && tile->trickData.get() == trickData) found = tile;
    return found;
}

// The tiles were added in catalogue order, so the first locked one is the next for sale.
TrickLayoutElement* TrickShopWindow::GetNextLockedTrickLayoutElement() const {
    for (auto& h : trickLayoutElementsList)
        if (TrickLayoutElement* tile = h.Get(); tile && tile->locked) return tile;
    return nullptr;
}

// Last in strip order, not by time of purchase. Since tricks are sold in that order, the two
// agree: with tiles 0 to 2 owned it returns tile 2, the newest.
TrickLayoutElement* TrickShopWindow::GetLastUnlockedTrickLayoutElement() const {
    TrickLayoutElement* found = nullptr;
    for (auto& h : trickLayoutElementsList)
        if (TrickLayoutElement* tile = h.Get(); tile && !tile->locked) found = tile;
    return found;
}

void TrickShopWindow::SetupTrickDatas() {
    if (DataManager* data = DataManager::instance(); data && data->trickSettings) data->trickSettings->SetupPrices();
    // Before Setup there are no tiles, so this switches the bubbles off; Setup evaluates them
    // again.
    EnableDisableHighlight();  // the bubbles follow the prices just written
}

void TrickShopWindow::UnlockNextTrick() {
    TrickLayoutElement* next = GetNextLockedTrickLayoutElement();
    DataManager* data = DataManager::instance();
    if (!next || !next->trickData) return;
    if (QX_GAME* g = QX_GAME::Instance()) g->ShowNewUnlock(*next->trickData);
    // Must come before the button refreshes below, which look for the first locked tile and would
    // otherwise offer the trick just bought.
    next->SetLocked(false);
    const std::string id = next->trickData->id;
    Halyard::TrackCustomEvent("Unlocking_Trick", nlohmann::ordered_json{{"ID", id}});
    Engine().trace.Emit("shop_buy", {{"shop", "trick"}, {"id", id}, {"price", ToDecimal(shop::PriceCoins(next->trickData->price))}, {"paidWith", "coins"}});
    if (data) {
        // The catalogue's record is preferred, and the tile's own is used when the catalogue is
        // missing or has no such id.
        TrickRef record = data->trickSettings ? data->trickSettings->GetTrickData(id) : next->trickData;
        data->UnlockTrick(record ? record : next->trickData);
    }
    SetupBuyTrickButton();
    SetupRVRewardButton();
    ScrollTo(id);
}

// Relies on the last owned tile being the one just unlocked, then equips it as a click on that
// tile would.
void TrickShopWindow::OnPressedUseNow() {
    if (TrickLayoutElement* tile = GetLastUnlockedTrickLayoutElement(); tile && tile->trickData) OnLayoutElementClick(tile->trickData);
    if (QX_GAME* g = QX_GAME::Instance())
        if (eng::GameObject* p = g->newUnlockPanel.Get()) p->SetActive(false);
}

void TrickShopWindow::SetPlayerTrick(const TrickRef& trickData) {
    DataManager* data = DataManager::instance();
    if (!data || !data->trickSettings || !trickData) return;
    const std::string id = trickData->id;
    bool found = false;
    // The loop runs on after a match, so with duplicate ids the last record ends up current, in
    // line with GetTrickData.
    for (const TrickRef& t : data->trickSettings->trickDatasList) {
        if (!t || t->id != id) continue;
        found = true;
        if (QX_Controller* c = QX_Controller::Instance(); c && !t->pose.empty()) {
            std::string error;
            // A pose that fails to load is logged and the controller keeps its earlier one, but
            // the trick still becomes current and is saved.
            auto pose = Engine().assets.LoadRecord<Humanoid_PoseData>(t->pose, &error);
            if (pose) {
                c->pushPose.path = t->pose;
                c->pushPose.asset = pose;
            } else {
                eng::Log::Warning(t->pose + ": " + error);
            }
        }
        data->currentTrick = t;
        Halyard::TrackCustomEvent("Selecting_Trick", nlohmann::ordered_json{{"ID", id}});
        data->SaveData();
    }
    // Emitted once however many records matched, and not at all for an id outside the catalogue.
    if (found) Engine().trace.Emit("equip", {{"kind", "trick"}, {"id", id}});
}
