/*
 * Opens an SDL window with an OpenGL context, on screen or offscreen, and turns SDL's event queue
 * into the engine's own events. Open starts the video subsystem and then tries the desktop and ES
 * contexts in turn; Close undoes all of it in reverse and runs from the destructor too. The size
 * and swap calls do nothing useful without a window but are harmless then. PollEvents keeps a
 * table of the fingers now down, so that a touch has a steady small number from press to lift.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace eng::render {

namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

// Core 3.3 first; an ES 3.0 context is the fallback for drivers that only offer that.
void RequestContext(bool gles) {
  // These attributes are global to SDL and last between calls, so the reset keeps the first
  // attempt's values out of the second. They must be set before the window is created.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

Window::~Window() { Close(); }

Status Window::Open(int width, int height, bool offscreen, const std::string& title) {
  if (window_) return Status::Fail("window: already open");
  if (width <= 0 || height <= 0) return Status::Fail("window: size must be positive");
  offscreen_ = offscreen || !HasDisplay();
  // The hint is read when the video subsystem starts, so it must be set before that.
  if (offscreen_)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  else
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // back to SDL_VIDEODRIVER or SDL's own choice
  // Touch already arrives as finger events; synthesised mouse events would double every press.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return Status::Fail(std::string("window: cannot start SDL video (driver ") +
                        (offscreen_ ? "offscreen" : "default") + "): " + SDL_GetError());
  }
  Status st = CreateWindowAndContext(width, height, title);
  // The window is null after a failure, so Close would return early; the subsystem has to be
  // stopped here to balance the start above.
  if (!st) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return st;
}

Status Window::CreateWindowAndContext(int width, int height, const std::string& title) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  std::string errors;
  // Each profile gets a window of its own, because SDL reads the GL attributes when it creates the
  // window. The errors of both attempts are gathered, so the final message tells why each one
  // failed.
  for (bool gles : {false, true}) {
    RequestContext(gles);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, flags);
    if (!window_) {
      errors += std::string(gles ? " GLES 3.0 window: " : " GL 3.3 core window: ") + SDL_GetError();
      continue;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      gles_ = gles;
      SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
      // On screen, swaps wait for the display's refresh; offscreen they return without that wait.
      SDL_GL_SetSwapInterval(offscreen_ ? 0 : 1);
      return Status::Ok();
    }
    errors += std::string(gles ? " GLES 3.0 context: " : " GL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  return Status::Fail(std::string("window: cannot open an OpenGL window with the ") +
                      SDL_GetCurrentVideoDriver() + " video driver:" + errors);
}

// The context goes before its window, and the video subsystem last. A second call returns at once,
// so the subsystem is not stopped twice.
void Window::Close() {
  if (!window_) return;
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  fingers_.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Size(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
}

// Measured in real pixels, which on a high-DPI display can be more than Size reports for the same
// window.
void Window::DrawableSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::SwapBuffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

// SDL gives finger positions as fractions of the window. Scaling by Size rather than DrawableSize
// puts them in the same units as mouse events: (0.5, 0.25) in an 800x600 window is (400, 150).
void Window::FingerToPixels(float nx, float ny, float& x, float& y) const {
  int w = 0, h = 0;
  Size(w, h);
  x = nx * static_cast<float>(w);
  y = ny * static_cast<float>(h);
}

void Window::PollEvents(std::vector<WindowEvent>& out) {
  SDL_Event e;
  // Empties the whole queue. Inside the switch, continue moves on to the next SDL event and so
  // skips the push_back at the end; break is what delivers an event.
  while (SDL_PollEvent(&e)) {
    WindowEvent ev;
    switch (e.type) {
      case SDL_QUIT:
        ev.type = WindowEventType::Quit;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) continue;
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseDown : WindowEventType::MouseUp;
        ev.x = static_cast<float>(e.button.x);
        ev.y = static_cast<float>(e.button.y);
        ev.pointer = e.button.button;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
        ev.type = WindowEventType::MouseMove;
        ev.x = static_cast<float>(e.motion.x);
        ev.y = static_cast<float>(e.motion.y);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // SDL's finger ids can be any large number, so each finger is given the lowest free slot,
        // with -1 marking a free one. If fingers A and B hold slots 0 and 1 and A lifts, the next
        // finger gets 0 while B keeps 1.
        const long long id = e.tfinger.fingerId;
        int slot = -1;
        for (size_t i = 0; i < fingers_.size(); ++i)
          if (fingers_[i] == id) slot = static_cast<int>(i);
        if (e.type == SDL_FINGERDOWN && slot < 0) {
          for (size_t i = 0; i < fingers_.size() && slot < 0; ++i)
            if (fingers_[i] == -1) slot = static_cast<int>(i);
          if (slot < 0) {
            slot = static_cast<int>(fingers_.size());
            fingers_.push_back(-1);
          }
          fingers_[static_cast<size_t>(slot)] = id;
        }
        ev.type = e.type == SDL_FINGERDOWN ? WindowEventType::TouchDown
                  : e.type == SDL_FINGERUP ? WindowEventType::TouchUp
                                           : WindowEventType::TouchMove;
        ev.pointer = slot < 0 ? 0 : slot;
        // Freed only after the pointer number was taken, so the lift still reports the slot its
        // press had.
        if (e.type == SDL_FINGERUP && slot >= 0) fingers_[static_cast<size_t>(slot)] = -1;
        FingerToPixels(e.tfinger.x, e.tfinger.y, ev.x, ev.y);
        break;
      }
      case SDL_KEYDOWN: {
        // A held key gives one KeyDown, not a stream of them.
        if (e.key.repeat) continue;
        ev.type = WindowEventType::KeyDown;
        // Names are SDL's own in lower case, such as "left shift". A key that SDL has no name for
        // gives an empty string.
        for (const char* c = SDL_GetKeyName(e.key.keysym.sym); *c; ++c)
          ev.key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
        break;
      }
      case SDL_WINDOWEVENT:
        // SDL sends this one for resizes made by the program as well as by the user; the new size
        // is in window units, like Size.
        if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
        ev.type = WindowEventType::Resize;
        ev.x = static_cast<float>(e.window.data1);
        ev.y = static_cast<float>(e.window.data2);
        break;
      default:
        continue;
    }
    out.push_back(std::move(ev));
  }
}

// True means the system accepted the request, not that a page was shown.
bool Window::OpenUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace eng::render
