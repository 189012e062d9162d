/*
 * Shows one upgrade's state and buys its next level with coins or a rewarded video. Refresh works
 * everything out from the config and runs at the start, on enabling and whenever the level or the
 * money changes. It also stores whether this level is a video level, which then steers Update and
 * the click. Both ways of buying end in the config's Upgrade, whose change event brings the button
 * back to Refresh.
 */
#include "game/meta/IncrementalButton.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/haptics/Haptics.h"
#include "game/meta/IncrementalManager.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/Halyard.h"
#include "game/scoring/Coin.h"
#include "game/shop/SharedRecord.h"

namespace game {

namespace {
constexpr double kControlsOffSeconds = 0.1;
constexpr double kUnlockMessageSeconds = 2;

void Show(const eng::Handle<eng::GameObject>& h, bool visible) {
    if (eng::GameObject* go = h.Get()) go->SetActive(visible);
}
void SetTexts(const std::vector<eng::Handle<eng::Text>>& texts, const std::string& value) {
    for (const auto& h : texts)
        if (eng::Text* t = h.Get()) t->text = value;
}
// %g drops trailing zeros, so 2.5 reads "2.5" and 3 reads "3".
std::string Decimal(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
void SetControlDisabled(bool disabled) {
    if (QX_Controller* c = QX_Controller::Instance()) c->bDisableControl = disabled;
}
}  // namespace

// Gives the config in the form needed for subscribing and upgrading, or null while none is set.
IncrementalConfig* IncrementalButton::Edit() const { return Config ? &EditAsset(Config) : nullptr; }

void IncrementalButton::Start() {
    if (eng::Button* b = Button.Get())
        clickToken = b->onClick.AddListener([h = eng::Handle<IncrementalButton>(this)] {
            if (IncrementalButton* self = h.Get()) self->OnButtonClicked();
        });
    if (Config) SetConfig(Config);
}

// The reference must hold a config, as it is used here without a check.
void IncrementalButton::SetConfig(const eng::AssetRef<IncrementalConfig>& config) {
    Config = config;
    SetTexts(Title, Config->Text);
    Refresh();
    for (const auto& h : Icon)
        if (eng::Image* i = h.Get()) i->sprite = Config->Icon;
}

void IncrementalButton::OnEnable() {
    if (!subscribed) {
        subscribed = true;
        eng::Handle<IncrementalButton> self(this);
        // The handle lets a late event pass harmlessly once the button is gone.
        auto refresh = [self] {
            if (IncrementalButton* b = self.Get()) b->Refresh();
        };
        if (IncrementalConfig* c = Edit()) valueToken = c->OnValueChanged.Subscribe(refresh);
        if (IncrementalManager* m = IncrementalManager::Instance()) moneyToken = m->OnMoneyChanged.Subscribe(refresh);
    }
    // Runs even when already subscribed, to catch up on changes made while the button was
    // disabled.
    Refresh();
}

void IncrementalButton::OnDisable() {
    if (!subscribed) return;
    subscribed = false;
    if (IncrementalConfig* c = Edit()) c->OnValueChanged.Unsubscribe(valueToken);
    if (IncrementalManager* m = IncrementalManager::Instance()) m->OnMoneyChanged.Unsubscribe(moneyToken);
}

bool IncrementalButton::IsRVLevel() const {
    if (!AllowRV || !Config) return false;
    const int level = Config->CurrentLevel();
    // With a RoomLockedLevel of 8, levels 2 and 5 take a video, but 8 does not since nothing is
    // left to buy.
    return level % 3 == 2 && level < Config->RoomLockedLevel();
}

void IncrementalButton::Refresh() {
    if (!Config) return;
    const IncrementalConfig& c = *Config.Get();
    gameObject->SetActive(true);
    const bool atMax = c.AtHighestLevel();
    Show(MaxDock, c.UpgradeCost() <= 0 || atMax);
    SetTexts(CurrentValue, "Level " + std::to_string(c.CurrentLevel()));
    // Evaluate(1) is the value one level up. At the highest level there is none, so the text is
    // emptied.
    SetTexts(NextValue, atMax ? std::string() : "> " + Decimal(c.Evaluate(1)));
    SetTexts(Cost, c.UpgradeCost() > 0 && !atMax ? std::to_string(c.UpgradeCost()) : std::string("MAX"));
    _inRVState = IsRVLevel();
    Show(RVDock, _inRVState);
    Show(NonRVDock, !_inRVState);
    if (_inRVState) {
        // Money plays no part in a video level, so the locked view stays hidden and only the
        // video's availability counts.
        Show(LockedView, false);
        Show(NotInLockedDock, Halyard::IsRewardedVideoAvailable());
    } else {
        const bool can = c.CanUpgrade();
        if (eng::Button* b = Button.Get()) b->interactable = can;
        Show(LockedView, !can);
        Show(NotInLockedDock, can);
    }
}

// Video availability is asked for each frame because none of the events the button listens to
// reports it.
void IncrementalButton::Update() {
    if (!_inRVState) return;
    const bool video = Halyard::IsRewardedVideoAvailable();
    if (eng::Button* b = Button.Get()) b->interactable = video;
    Show(NotInLockedDock, video);
}

void IncrementalButton::OnButtonClicked() {
    // Player control stays off for 0.1 seconds around the click, whether or not the purchase goes
    // through.
    SetControlDisabled(true);
    if (_inRVState) RVBuy();
    else NormalBuy();
    Invoke("EnableControls", kControlsOffSeconds);
}

void IncrementalButton::EnableControls() { SetControlDisabled(false); }
void IncrementalButton::HideFirstTimeUnlockMessage() { Show(FirstTimeUnlockMessage, false); }

void IncrementalButton::TraceBought(int level, int price, const char* paidWith) {
    gameObject->GetWorld().GetEngine().trace.Emit("upgrade_bought", {{"name", Config->ID}, {"level", level}, {"price", price}, {"paidWith", paidWith}});
}

void IncrementalButton::RVBuy() {
    if (!Halyard::IsRewardedVideoAvailable() || !Config) return;
    eng::Handle<IncrementalButton> self(this);
    Halyard::ShowRewardedVideo(
        [self](bool completed) {
            IncrementalButton* b = self.Get();
            // Everything is checked again because the button, its config or the level may have
            // changed while the video played. An unfinished video buys nothing.
            if (!completed || !b || !b->Config || b->Config->AtHighestLevel()) return;
            // Read before Upgrade, which moves on to the next price. It is only traced here; no
            // coins are taken.
            const int price = b->Config->UpgradeCost();
            b->Edit()->Upgrade();
            b->TraceBought(b->Config->CurrentLevel(), price, "video");
        },
        "Incremental" + Config->ID);
}

void IncrementalButton::NormalBuy() {
    IncrementalConfig* c = Edit();
    if (!c || !c->CanUpgrade()) {
        Refresh();
        return;
    }
    // Tested before Upgrade raises the level, so the message appears with the first purchase only,
    // for two seconds.
    if (c->CurrentLevel() == 0) {
        Show(FirstTimeUnlockMessage, true);
        Invoke("HideFirstTimeUnlockMessage", kUnlockMessageSeconds);
    }
    // Payment comes before Upgrade, so the refresh that Upgrade sets off compares the next price
    // with the money left. Without a manager the coins are taken directly, as a negative amount.
    const int price = c->UpgradeCost();
    if (IncrementalManager* m = IncrementalManager::Instance()) m->UseMoney(price);
    else Coin::AddCoins(CoinAmount(-price));
    c->Upgrade();
    // The level traced is the one just reached, while the price is what was paid to reach it.
    TraceBought(c->CurrentLevel(), price, "coins");
    if (eng::Haptics* h = eng::Haptics::Current()) h->Success();
}

}  // namespace game
