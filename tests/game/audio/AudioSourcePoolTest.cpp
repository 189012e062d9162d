/*
 * Checks the pool's bookkeeping directly, without a manager: sources move from a free list to an
 * in-use list when requested, and back once they have stopped. The move back happens inside a
 * request, at most once per frame, so the tests advance frames between playing and counting. The
 * number of children under the parent shows whether a source was reused or newly created.
 */
#include <set>
#include <vector>

#include "AudioTestKit.h"
#include "support/AllocationCounter.h"

namespace {

using audiokit::kClick;
using audiokit::kCoin;

class Pool : public audiokit::AudioFixture {
protected:
    // Members are initialized in declaration order, so parent is set before the pool receives it.
    // The template is created at the root and is therefore not counted by Children().
    Pool() : parent(world().CreateObject("Pool")), pool(MakeTemplate(), parent) {}

    eng::AudioSource* Play(const char* clip = kCoin) {
        eng::AudioSource* s = pool.GetSource();
        s->clip = clip;
        s->Play();
        return s;
    }
    int Children() const { return static_cast<int>(parent->transform.ChildCount()); }

    eng::GameObject* parent;
    AudioSourcePool pool;
};

TEST_F(Pool, PreHeatLeavesThatManyFreeSourcesUnderTheParent) {
    pool.PreHeat(10);
    EXPECT_EQ(pool.FreeCount(), 10);
    EXPECT_EQ(pool.InUseCount(), 0);
    EXPECT_EQ(Children(), 10);
    // The argument is a target for free sources, not a number to add: with ten free, asking for
    // four changes nothing.
    pool.PreHeat(4);
    EXPECT_EQ(pool.FreeCount(), 10) << "pre-heating a warm pool creates nothing";
}

TEST_F(Pool, FinishedSourcesAreReusedOldestFirstByTheFirstRequestOfALaterFrame) {
    pool.PreHeat(3);
    std::vector<eng::AudioSource*> first{Play(), Play()};
    EXPECT_EQ(pool.InUseCount(), 2);
    PlayOut();
    ASSERT_FALSE(first[0]->IsPlaying());

    // Two requests in one frame: the first reclaims both, both get free sources, none is new.
    eng::AudioSource* a = Play();
    eng::AudioSource* b = Play();
    EXPECT_EQ(Children(), 3);
    EXPECT_EQ(pool.InUseCount(), 2);
    EXPECT_EQ(pool.FreeCount(), 1);
    // The never-used third source was free longest; the two that played went to the back.
    std::set<eng::AudioSource*> firstSet(first.begin(), first.end());
    EXPECT_FALSE(firstSet.count(a)) << "the oldest free source comes first";
    EXPECT_TRUE(firstSet.count(b));
}

TEST_F(Pool, MoreSimultaneousCuesThanFreeSourcesGrowThePoolUnderItsParent) {
    pool.PreHeat(3);
    std::set<eng::AudioSource*> handed;
    // Three requests use up the pre-heated sources and the other two create new ones, giving five
    // children.
    for (int i = 0; i < 5; ++i) handed.insert(Play());
    EXPECT_EQ(handed.size(), 5u) << "a playing source is never handed out twice";
    EXPECT_EQ(Children(), 5);
    for (eng::AudioSource* s : handed) {
        EXPECT_EQ(s->gameObject->transform.Parent(), parent);
        EXPECT_FALSE(s->playOnAwake);
    }
}

TEST_F(Pool, ReclaimHappensAtMostOncePerFrame) {
    pool.PreHeat(1);
    eng::AudioSource* s = Play();
    s->Stop();
    // Stopped after this frame's reclaim: still counted as in use until the next frame.
    eng::AudioSource* other = Play();
    EXPECT_NE(other, s);
    EXPECT_EQ(Children(), 2);
    other->Stop();
    Frames(1);
    // Two sources return to the free list and this request takes one of them, which leaves one
    // free and still two in total.
    Play();
    EXPECT_EQ(pool.FreeCount(), 1) << "the next frame's first request reclaimed both";
    EXPECT_EQ(Children(), 2);
}

TEST_F(Pool, ASourceStillPlayingStaysInUse) {
    pool.PreHeat(2);
    eng::AudioSource* music = Play(audiokit::kMusic);
    Play(kClick);
    // Ten frames are about 0.17 s: the 0.04 s click is over, the 8 s music is not. The next
    // request can reclaim only the click's source, so two remain in use.
    Frames(10);
    eng::AudioSource* next = Play(kClick);
    EXPECT_NE(next, music);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(pool.InUseCount(), 2);
}

TEST_F(Pool, DestroyedSourcesAreDroppedNotHandedOut) {
    pool.PreHeat(2);
    eng::AudioSource* playing = Play();
    world().Destroy(playing->gameObject);  // in use
    Frames(1);
    eng::AudioSource* s = Play();
    world().Destroy(s->gameObject);        // then free after the next reclaim
    PlayOut();
    Frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_NE(Play(), nullptr);
    // Just the three new cues are counted, so neither destroyed source lingers in the in-use list.
    EXPECT_EQ(pool.InUseCount(), 3);
}

TEST_F(Pool, PlayAtPointMakesNewSourcesAtTheRootAndPlaysThere) {
    eng::AudioSource* s = pool.PlayAtPoint(kCoin, eng::Vec3(3, 0, 9));
    EXPECT_TRUE(s->IsPlaying());
    // Unlike a requested source, this one has no parent, yet the pool still counts it as in use.
    EXPECT_EQ(s->gameObject->transform.Parent(), nullptr);
    EXPECT_EQ(s->transform().GetPosition(), eng::Vec3(3, 0, 9));
    EXPECT_EQ(pool.InUseCount(), 1);
}

TEST_F(Pool, AWarmPoolHandsOutAndReclaimsWithoutAllocating) {
    pool.PreHeat(4);
    // One warm-up round so every list node and the mixer's voices exist.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i) Play(kClick);
        PlayOut();
    }
    counting = true;
    allocations = 0;
    // The first of these requests also reclaims the four sources of the last warm-up round, so the
    // measurement covers both reclaiming and handing out.
    for (int i = 0; i < 4; ++i) Play(kClick);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
