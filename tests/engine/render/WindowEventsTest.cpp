// Window input: SDL events become WindowEvent values in window pixels.
#include "RenderTestContext.h"

#include <SDL.h>

namespace eng::render::testing {
namespace {

// SDL_Event is a union, so the coordinates and device id must go into the member that matches the
// type: motion for SDL_MOUSEMOTION, button otherwise. For motion the button argument is dropped.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = 0, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

// nx and ny are fractions of the window, not pixels. The window is expected to scale them by its
// size, so 0.5 across becomes kWidth * 0.5.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = nx;
  e.tfinger.y = ny;
  return e;
}

SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

class WindowEventsTest : public RenderTest {
 protected:
  // Whatever is already queued when the window has been set up is thrown away here. Without this
  // drain the exact size checks below would also count those events.
  void SetUp() override {
    RenderTest::SetUp();
    std::vector<WindowEvent> drain;
    window_->PollEvents(drain);
  }
  std::vector<WindowEvent> Pump(std::initializer_list<SDL_Event> events) {
    // SDL_PushEvent copies the event into the queue, so the address of the loop's local copy is
    // enough.
    for (SDL_Event e : events) SDL_PushEvent(&e);
    std::vector<WindowEvent> out;
    window_->PollEvents(out);
    return out;
  }
};

// For mouse buttons the pointer is SDL's button number, 1 for left and 3 for right; a plain move
// carries 0. For touches it is the finger's index, and key events leave position and pointer at 0.
TEST_F(WindowEventsTest, PointerAndKeyEventsArriveInWindowPixels) {
  struct Case {
    const char* name;
    SDL_Event event;
    WindowEventType type;
    float x, y;
    int pointer;
    const char* key;
  };
  const Case cases[] = {
      {"mouse down", Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT), WindowEventType::MouseDown, 10, 20, 1, ""},
      {"mouse up", Mouse(SDL_MOUSEBUTTONUP, 11, 21, SDL_BUTTON_RIGHT), WindowEventType::MouseUp, 11, 21, 3, ""},
      {"mouse move", Mouse(SDL_MOUSEMOTION, 5, 6), WindowEventType::MouseMove, 5, 6, 0, ""},
      {"finger down", Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), WindowEventType::TouchDown, kWidth * 0.5f, kHeight * 0.25f, 0, ""},
      {"finger move", Finger(SDL_FINGERMOTION, 77, 0.25f, 1.0f), WindowEventType::TouchMove, kWidth * 0.25f, kHeight, 0, ""},
      {"finger up", Finger(SDL_FINGERUP, 77, 0, 0), WindowEventType::TouchUp, 0, 0, 0, ""},
      {"space", Key(SDLK_SPACE), WindowEventType::KeyDown, 0, 0, 0, "space"},
      {"escape", Key(SDLK_ESCAPE), WindowEventType::KeyDown, 0, 0, 0, "escape"},
      {"letter", Key(SDLK_s), WindowEventType::KeyDown, 0, 0, 0, "s"},
  };
  for (const Case& c : cases) {
    // Each case is pumped alone, but the window lives through the whole table. The three finger
    // cases share id 77, so they must stay in the order down, move, up to describe one touch.
    const std::vector<WindowEvent> out = Pump({c.event});
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0].type, c.type) << c.name;
    EXPECT_FLOAT_EQ(out[0].x, c.x) << c.name;
    EXPECT_FLOAT_EQ(out[0].y, c.y) << c.name;
    EXPECT_EQ(out[0].pointer, c.pointer) << c.name;
    EXPECT_EQ(out[0].key, c.key) << c.name;
  }
}

TEST_F(WindowEventsTest, TouchIsNotReportedTwiceAndKeyRepeatIsDropped) {
  // SDL marks mouse events it synthesizes from touches with SDL_TOUCH_MOUSEID. Letting them
  // through would report one touch as both a finger and a mouse.
  const auto out = Pump({Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                         Mouse(SDL_MOUSEMOTION, 2, 2, 0, SDL_TOUCH_MOUSEID), Key(SDLK_a, /*repeat=*/true)});
  EXPECT_TRUE(out.empty());
}

// Raw ids map to small indices: 500 gets 0 and 900 gets 1. Lifting 500 frees 0, so 42 takes 0
// while 900 still holds 1. The up event itself must still carry the old index.
TEST_F(WindowEventsTest, FingersKeepDistinctPointerIndicesAndReuseFreedOnes) {
  auto out = Pump({Finger(SDL_FINGERDOWN, 500, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 900, 0.2f, 0.2f),
                   Finger(SDL_FINGERUP, 500, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 42, 0.3f, 0.3f),
                   Finger(SDL_FINGERUP, 900, 0, 0), Finger(SDL_FINGERUP, 42, 0, 0)});
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0].pointer, 0);
  EXPECT_EQ(out[1].pointer, 1);
  EXPECT_EQ(out[2].pointer, 0);
  EXPECT_EQ(out[3].pointer, 0) << "a new finger takes the freed index";
  EXPECT_EQ(out[4].pointer, 1);
}

TEST_F(WindowEventsTest, QuitIsReportedAndTheVectorIsAppendedTo) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The vector starts with one default element, so a size of 2 with Quit at index 1 shows that
  // PollEvents appends and does not clear.
  std::vector<WindowEvent> out(1);
  window_->PollEvents(out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].type, WindowEventType::Quit);
}

TEST_F(WindowEventsTest, SizesAndReopeningAreReported) {
  int w = 0, h = 0;
  window_->Size(w, h);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  window_->DrawableSize(w, h);
  EXPECT_EQ(w, kWidth);
  EXPECT_TRUE(window_->IsOffscreen());
  // The fixture's window is already open, so a second Open has to fail and say why. A zero width
  // must be refused on a fresh window too.
  const Status again = window_->Open(kWidth, kHeight, true);
  EXPECT_FALSE(again.ok);
  EXPECT_FALSE(again.message.empty());
  Window bad;
  EXPECT_FALSE(bad.Open(0, 100, true).ok);
}

}  // namespace
}  // namespace eng::render::testing
