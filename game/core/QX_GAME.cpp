/*
 * Runs a level's shared UI and its rewards: score texts, coin counters, shop and win windows, the
 * unlock panel and the coins handed out around the player. Awake picks the windows by platform and
 * cohort first, since the counter list and the restored skin and trick are reached through them.
 * Scores live in DataManager; AddScore and ResetScore change them there and then refresh the
 * texts. Awarded coins pass from AwardCoinsAroundPlayer through createdCoinsList to
 * CollectAwardedCoins and on to FlyToCounter, which pays each one on arrival.
 */
#include "game/core/QX_GAME.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneIO.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "game/core/DataManager.h"
#include "game/player/GameCore.h"
#include "game/player/QX_Controller.h"
#include "game/publisher/Localization.h"
#include "game/scoring/Coin.h"
#include "game/scoring/CoinChange.h"
#include "game/scoring/CoinTemplates.h"
#include "game/scoring/CueSound.h"
#include "game/shop/SkinData.h"

void QX_GAME::Reflect(eng::TypeBuilder<QX_GAME>& t) {
    t.Field("scoreText", &QX_GAME::scoreText)
        .Field("highScoreText", &QX_GAME::highScoreText)
        .Field("coinsCounterText", &QX_GAME::coinsCounterText)
        .Field("coinsIcon", &QX_GAME::coinsIcon)
        .Field("coinsBackground", &QX_GAME::coinsBackground)
        .Field("spawnFinalTargetCoinsSound", &QX_GAME::spawnFinalTargetCoinsSound)
        .Field("collectCoinSound", &QX_GAME::collectCoinSound)
        .Field("breakGlassSound", &QX_GAME::breakGlassSound)
        .Field("victorySound", &QX_GAME::victorySound)
        .Field("buySound", &QX_GAME::buySound)
        .Field("unlockSound", &QX_GAME::unlockSound)
        .Field("loseSound", &QX_GAME::loseSound)
        .Field("clickSound", &QX_GAME::clickSound)
        .Field("levelWinUINew", &QX_GAME::levelWinUINew)
        .Field("levelWinUIImprovedRVs", &QX_GAME::levelWinUIImprovedRVs)
        .Field("rvSkinWindow", &QX_GAME::rvSkinWindow)
        .Field("flipCoinsUIParent", &QX_GAME::flipCoinsUIParent)
        .Field("skinShopWindowOld", &QX_GAME::skinShopWindowOld)
        .Field("skinShopWindowImprovedRVs", &QX_GAME::skinShopWindowImprovedRVs)
        .Field("skinShopAdvanced", &QX_GAME::skinShopAdvanced)
        .Field("trickShopWindowOld", &QX_GAME::trickShopWindowOld)
        .Field("trickShopWindowImprovedRVs", &QX_GAME::trickShopWindowImprovedRVs)
        .Field("trickShopAdvanced", &QX_GAME::trickShopAdvanced)
        .Field("newUnlockPanel", &QX_GAME::newUnlockPanel)
        .Field("newUnlockText", &QX_GAME::newUnlockText)
        .Field("customUnlockText", &QX_GAME::customUnlockText)
        .Field("newUnlockTitle", &QX_GAME::newUnlockTitle)
        .Field("newUnlockImage", &QX_GAME::newUnlockImage)
        .Field("customUnlockImage", &QX_GAME::customUnlockImage)
        .Field("useNowButton", &QX_GAME::useNowButton)
        .Field("notNowButton", &QX_GAME::notNowButton)
        .Field("Leaderboard", &QX_GAME::Leaderboard)
        .Field("CashIcon", &QX_GAME::CashIcon)
        .Field("RaceFinishWindow", &QX_GAME::RaceFinishWindow)
        .Method("CloseNewUI", &QX_GAME::CloseNewUI)
        .Method("ResetScore", &QX_GAME::ResetScore)
        .Method("UpdateHighScoreText", &QX_GAME::UpdateHighScoreText)
        .Method("SetupCoinsUI", &QX_GAME::SetupCoinsUI);
}

void QX_GAME::Awake() {
    ChooseFinalTargetGroup();
    // Must come before the next two calls: SetupCoinsUI collects the counters of the chosen shop
    // windows, and RestoreSkinAndTrick fills those same windows.
    ChooseShopsAndWinScreen();
    SetupCoinsUI();
    RestoreSkinAndTrick();
    // Score: zero at once, then the saved best.
    if (DataManager* data = DataManager::instance()) data->currentScore = 0;
    // A count still running would write its own number over the 0 set below.
    scoreTween.Kill();
    shownScore = 0;
    if (eng::Text* t = scoreText.Get()) t->text = "0";
    UpdateHighScoreText();
    AnnounceEarnedHat();
    if (LevelPlayHooks::incrementalLevelLoaded) LevelPlayHooks::incrementalLevelLoaded();
}

void QX_GAME::OnDestroySpecific() { scoreTween.Kill(); }

// Leaves one final target group active, the one matching the player's cohort, and remembers them
// all so that ToggleAllFinalTargetGroups can switch them together. With no groups in the scene
// finalTargetGroup stays null.
void QX_GAME::ChooseFinalTargetGroup() {
    std::vector<FinalTargetGroupBase*> groups;
    Engine().world.FindObjectsOfType(groups, true);
    finalTargetGroupsList.clear();
    finalTargetGroup = nullptr;
    if (groups.empty()) return;
    const bool boxes = ABTestIs(ABTests::boxesFinalTargets);
    FinalTargetGroupBase* chosen = groups.front();
    for (FinalTargetGroupBase* g : groups) {
        finalTargetGroupsList.emplace_back(g);
        // Compares "is a Boxes group" with "wants boxes". The last match wins, and the first group
        // stays chosen when none matches: outside the boxes cohort, a list of Boxes, other, other
        // gives the third, while a list holding just a Boxes group gives that one.
        if ((g->type == FinalTargetGroupType::Boxes) == boxes) chosen = g;
    }
    finalTargetGroup = chosen;
    // Everything goes off first and the chosen group on last; the other order would switch the
    // chosen one off again.
    ToggleAllFinalTargetGroups(false);
    chosen->gameObject->SetActive(true);
}

void QX_GAME::ToggleAllFinalTargetGroups(bool on) {
    for (auto& g : finalTargetGroupsList)
        if (FinalTargetGroupBase* group = g.Get()) group->gameObject->SetActive(on);
}

// The AdvancedShop cohort overrides the platform for both shops, but the win screen goes by
// platform alone. Only the chosen shop windows get Setup().
void QX_GAME::ChooseShopsAndWinScreen() {
    const bool ios = Engine().app.platform == eng::Platform::IOS;
    if (ABTestIs(ABTests::AdvancedShop)) {
        skinShopWindow = skinShopAdvanced;
        trickShopWindow = trickShopAdvanced;
    } else {
        skinShopWindow = ios ? skinShopWindowImprovedRVs : skinShopWindowOld;
        trickShopWindow = ios ? trickShopWindowImprovedRVs : trickShopWindowOld;
    }
    if (ShopWindowBase* s = skinShopWindow.Get()) s->Setup();
    if (ShopWindowBase* s = trickShopWindow.Get()) s->Setup();
    levelWinUI = ios ? levelWinUIImprovedRVs : levelWinUINew;
}

void QX_GAME::SetupCoinCounterTexts() {
    // Rebuilt from nothing each time, so a repeated SetupCoinsUI does not list a counter twice.
    // Texts that are not assigned are left out.
    coinCounterTextsList.clear();
    auto add = [this](const eng::Handle<eng::Text>& text) {
        if (text) coinCounterTextsList.push_back(text);
    };
    add(coinsCounterText);
    if (ShopWindowBase* s = skinShopWindow.Get()) add(s->coinCounterText);
    if (ShopWindowBase* s = trickShopWindow.Get()) add(s->coinCounterText);
    // The first win screen's counter, whichever screen the platform shows.
    if (LevelWinUIBase* w = levelWinUINew.Get()) add(w->coinCounterText);
}

void QX_GAME::SetupCoinsUI() {
    SetupCoinCounterTexts();
    Coin::UpdateCoinsUI(*this);
}

// Puts the saved skin and trick back on the player through the shop windows. SetupDatas runs
// first, and runs even without a DataManager; only the restoring needs saved data. A skin with an
// empty id counts as none.
void QX_GAME::RestoreSkinAndTrick() {
    ShopWindowBase* skins = skinShopWindow.Get();
    ShopWindowBase* tricks = trickShopWindow.Get();
    if (skins) skins->SetupDatas();
    if (tricks) tricks->SetupDatas();
    DataManager* data = DataManager::instance();
    if (!data) return;
    if (skins && data->currentSkin && !data->currentSkin->id.empty()) skins->SetPlayerItem(data->currentSkin->id);
    if (tricks && data->currentTrick) tricks->SetPlayerItem(data->currentTrick->id);
}

void QX_GAME::ShowRaceOverScreen(bool PlayerWon) {
    if (RaceFinishWindowBase* w = RaceFinishWindow.Get()) w->Show(PlayerWon);
}

// ---- Score ----

void QX_GAME::AddScore(int scoreAmount) {
    DataManager* data = DataManager::instance();
    if (!data) return;
    // The saturating sum keeps a very large score at the limit of its type, where a plain addition
    // would overflow.
    data->currentScore = eng::SaturatingAdd(data->currentScore, scoreAmount);
    // The best score rises together with the current one: with 90 now and a best of 100, adding 30
    // makes both 120, while adding 5 leaves the best at 100.
    if (data->currentScore > data->highScore) data->highScore = data->currentScore;
    UpdateCurrentScoreText(0.4f);
    UpdateHighScoreText();
    Engine().trace.Emit("score", {{"current", data->currentScore}, {"high", data->highScore}});
}

// The best score is kept. The text counts down to 0 over 0.4 seconds, unlike in Awake, where it is
// set at once.
void QX_GAME::ResetScore() {
    DataManager* data = DataManager::instance();
    if (data) data->currentScore = 0;
    UpdateCurrentScoreText(0.4f);
}

void QX_GAME::UpdateScoreTexts(float duration) {
    UpdateCurrentScoreText(duration);
    UpdateHighScoreText();
}

// Counts the score text from the number now on screen to the current score. Starting from
// shownScore keeps quick additions smooth: if the text has reached 40 on its way to 100 when 50
// more arrive, the new count runs from 40 to 150 without a jump. A duration of zero or less writes
// the final number directly.
void QX_GAME::UpdateCurrentScoreText(float duration) {
    DataManager* data = DataManager::instance();
    const int target = data ? data->currentScore : 0;
    scoreTween.Kill();
    // The tween calls show on later frames, so it goes through a handle and stops touching the
    // object once it is gone.
    eng::Handle<QX_GAME> self(this);
    auto show = [self](float v) {
        QX_GAME* g = self.Get();
        if (!g) return;
        g->shownScore = static_cast<int>(std::lround(v));
        if (eng::Text* t = g->scoreText.Get()) t->text = std::to_string(g->shownScore);
    };
    if (duration <= 0) {
        show(static_cast<float>(target));
        return;
    }
    scoreTween = eng::Tweens::Virtual(static_cast<float>(shownScore), static_cast<float>(target), duration, show)
                     .SetTarget(this);
}

void QX_GAME::UpdateHighScoreText() {
    DataManager* data = DataManager::instance();
    if (eng::Text* t = highScoreText.Get())
        t->text = Localization::GetTranslation("best") + ": " + std::to_string(data ? data->highScore : 0);
}

// ---- New-unlock panel ----

void QX_GAME::ShowNewUnlock(const SkinData& skin) {
    ShowNewUnlock("New Character Unlocked!", skin.iconOutline, "");
    CueSound::Play(unlockSound, 1, false, 1);
}

void QX_GAME::ShowNewUnlock(const TrickData& trick) {
    ShowNewUnlock("New Trick Unlocked!", trick.iconOutline, "");
    CueSound::Play(unlockSound, 1, false, 1);
}

// Fills and opens the shared panel. It can also show a custom image and text, so those are hidden
// and the standard pair shown, whatever the panel displayed last. An empty title, as the skin and
// trick versions pass, leaves the title text as it was.
void QX_GAME::ShowNewUnlock(const std::string& unlockText, const std::string& unlockImageSprite,
                            const std::string& title) {
    if (eng::Image* i = customUnlockImage.Get()) i->gameObject->SetActive(false);
    if (eng::Text* t = customUnlockText.Get()) t->gameObject->SetActive(false);
    if (eng::Image* i = newUnlockImage.Get()) i->gameObject->SetActive(true);
    if (eng::Text* t = newUnlockText.Get()) t->gameObject->SetActive(true);
    if (eng::GameObject* p = newUnlockPanel.Get()) p->SetActive(true);
    if (!title.empty())
        if (eng::Text* t = newUnlockTitle.Get()) t->text = title;
    if (eng::Text* t = newUnlockText.Get()) t->text = unlockText;
    if (eng::Image* i = newUnlockImage.Get()) {
        i->sprite = unlockImageSprite;
        eng::GameObject* go = i->gameObject;
        // The punch is taken from the image's own scale, so it looks alike at any size: a local
        // scale of 2 gives a punch of 1.
        eng::Tweens::PunchScale(go, go->transform.GetLocalScale() * 0.5f, 1, 10, 1);
    }
}

void QX_GAME::CloseNewUI() {
    if (eng::GameObject* p = newUnlockPanel.Get()) p->SetActive(false);
    if (eng::Button* b = notNowButton.Get()) b->gameObject->SetActive(true);
    // Listeners added for this unlock must not fire when the panel opens for a later one.
    if (eng::Button* b = useNowButton.Get()) b->onClick.RemoveAllListeners();
    // Closing the panel also hands control back to the player.
    if (QX_Controller* c = QX_Controller::Instance()) c->bDisableControl = false;
}

// ---- Coins around the player ----

bool QX_GAME::CoinCounterWorldPoint(eng::Vec3& out) const {
    eng::Camera* cam = eng::Camera::Main();
    eng::Text* counter = coinsCounterText.Get();
    // On failure out is left untouched; FlyToCounter relies on this and passes in its own fallback
    // point.
    if (!cam || !counter) return false;
    eng::Vec2 screen{0, 0};
    if (auto* rect = counter->gameObject->GetComponent<eng::RectTransform>()) screen = rect->ScreenCentre();
    else screen = eng::UiFrameOf(counter->gameObject).ScreenBounds().Centre();
    // The third component is the depth, so the point lies 5 units in front of the camera, behind
    // the counter as seen on screen.
    out = cam->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, 5));
    return true;
}

// Splits Amount into coins made from the reward prefabs, scatters them around the player and
// starts the routine that collects them. Nothing is added to the balance here; that happens as
// each coin reaches the counter. Zero and negative amounts are ignored.
void QX_GAME::AwardCoinsAroundPlayer(const CoinAmount& Amount) {
    GameCore* core = GameCore::Instance();
    if (!core || core->rewardCoinPrefabs.empty() || Amount <= 0) return;
    std::vector<CoinAmount> values;
    coins::TemplateValues(core->rewardCoinPrefabs, values);
    // The entries of change.templates are indices that serve both values and rewardCoinPrefabs, so
    // the two lists must keep the same order.
    const coins::Change change = coins::MakeChange(values, Amount);

    eng::Engine& engine = Engine();
    QX_Controller* controller = QX_Controller::Instance();
    eng::Rigidbody* body = controller ? controller->bodyMain.Get() : nullptr;
    const eng::Vec3 around = body ? body->gameObject->transform.GetPosition() : transform().GetPosition();

    for (size_t i = 0; i < change.templates.size(); ++i) {
        const std::string& path = core->rewardCoinPrefabs[static_cast<size_t>(change.templates[i])];
        eng::GameObject* go = eng::InstantiatePrefab(engine, path);
        Coin* coin = go ? go->GetComponentInChildren<Coin>() : nullptr;
        if (!coin) continue;
        CoinAmount value = values[static_cast<size_t>(change.templates[i])];
        // If the chosen coins come to 25 for an Amount of 27, the remainder of 2 goes on top of
        // the last coin's own value.
        if (i + 1 == change.templates.size()) value += change.remainder;  // the coins add up to Amount
        coin->SetCoinValue(value);
        // These coins are paid by their flight; the player running into one must not pay it again.
        if (auto* col = go->GetComponent<eng::Collider>()) col->SetEnabled(false);

        const eng::Vec3 euler = go->transform.GetEulerAngles();
        go->transform.SetPosition(transform().GetPosition());
        // Only the turn about y is random; the prefab keeps its own x and z angles.
        go->transform.SetEulerAngles({euler.x, engine.random.Range(0.0f, 360.0f), euler.z});
        const float angle = engine.random.Range(0.0f, 6.2831853f);
        // The square root spreads the coins evenly over the disc. A draw of 0.25 gives a radius of
        // 0.75, half of 1.5, and that inner circle holds a quarter of the area; without the root
        // the coins would crowd the middle.
        const float radius = 1.5f * std::sqrt(engine.random.Range(0.0f, 1.0f));
        const eng::Vec3 to = around + eng::Vec3(radius * std::cos(angle), engine.random.Range(1.0f, 1.7f),
                                                radius * std::sin(angle));
        // Takes 0.5 seconds at most, so the coins have settled before CollectAwardedCoins ends its
        // wait of one second.
        eng::Tweens::Move(go, to, engine.random.Range(0.3f, 0.5f));
        createdCoinsList.emplace_back(coin);
    }
    StartRoutine(CollectAwardedCoins());
}

eng::Routine QX_GAME::CollectAwardedCoins() {
    co_await eng::WaitForSeconds(1);
    // A coin leaves the list when its flight starts, so a second award never pays a coin twice
    // and coins already gone are simply dropped.
    std::vector<eng::Handle<Coin>> batch;
    // The swap empties the shared list in one step. With awards at 0 and 0.8 seconds, the first
    // routine to wake takes the coins of both, and the second finds an empty list.
    batch.swap(createdCoinsList);
    for (auto& c : batch)
        if (c) StartRoutine(FlyToCounter(c));
}

// Flies one coin to the coin counter in 0.3 to 0.4 seconds while it grows from half size back to
// full, then plays the sound, pays its value and destroys it.
eng::Routine QX_GAME::FlyToCounter(eng::Handle<Coin> coin) {
    eng::Engine& engine = Engine();
    const float duration = engine.random.Range(0.3f, 0.4f);
    Coin* c = coin.Get();
    if (!c) co_return;
    eng::Transform& tr = c->gameObject->transform;
    // A coin taken early may still be on its scatter move, and that tween would fight over the
    // position set below.
    eng::TweenBase::KillAll(c->gameObject);
    const eng::Vec3 startScale = tr.GetLocalScale();
    tr.SetLocalScale(startScale * 0.5f);
    const eng::Vec3 halfScale = tr.GetLocalScale();
    const eng::Vec3 start = tr.GetPosition();
    const double began = engine.time.time;
    for (;;) {
        // The coin may have been destroyed while the routine was suspended, so the pointer is
        // fetched again on every pass.
        c = coin.Get();
        if (!c) co_return;
        // Progress follows game time, not a count of frames, and is capped at 1 so that a long
        // frame cannot carry the coin past the counter.
        const float u = std::min(static_cast<float>((engine.time.time - began) / duration), 1.0f);
        // Fast at first and slowing to a stop: halfway through the time, u = 0.5 gives k = 0.75,
        // three quarters of the way and 0.875 of full size.
        const float k = 2 * u - u * u;
        eng::Vec3 target = start;
        // Worked out anew each frame because the camera may move during the flight. Without a
        // camera or counter the target stays at start, so the coin waits in place and is still
        // paid.
        CoinCounterWorldPoint(target);
        c->gameObject->transform.SetPosition(start + (target - start) * k);
        c->gameObject->transform.SetLocalScale(halfScale + (startScale - halfScale) * k);
        // Tested after the position is set, so the last step puts the coin exactly on the target.
        if (u >= 1) break;
        co_await eng::NextFrame();
    }
    CueSound::Play(collectCoinSound, 1, false, engine.random.Range(0.9f, 1.1f));
    // The value is read from the coin, so this has to come before Destroy.
    Coin::AddCoins(c->GetCoinValue());
    engine.world.Destroy(c->gameObject);
}
