// Window: the game's portrait SDL2 window with its OpenGL context, and the source of raw input.
// Open() picks SDL's "offscreen" video driver (EGL, no display needed) when asked to or when no
// display exists, so headless runs, screenshots and CI render exactly like a desktop window.
// PollEvents() turns SDL's mouse, touch, key, resize and quit events into WindowEvent values in
// window pixels (origin top-left), appending to a caller-owned vector that is reused per frame.
#pragma once

#include "engine/render/Status.h"

#include <string>
#include <vector>

struct SDL_Window;

namespace eng::render {

enum class WindowEventType { MouseDown, MouseUp, MouseMove, TouchDown, TouchUp, TouchMove, KeyDown,
                             Resize, Quit };

struct WindowEvent {
  WindowEventType type = WindowEventType::Quit;
  float x = 0.0f;  // pointer position in window pixels; for Resize the new width
  float y = 0.0f;  // for Resize the new height
  int pointer = 0;  // mouse button (1 left, 2 middle, 3 right) or finger index for touch
  std::string key;  // KeyDown: lower-case SDL key name ("space", "escape", "s")
};

class Window {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its GL context current. offscreen forces the EGL offscreen
  // driver; without a display it is used anyway.
  Status Open(int width = kDefaultWidth, int height = kDefaultHeight, bool offscreen = false,
              const std::string& title = "Somersault");
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  // Hands a web address to the system's browser; false when it refused.
  static bool OpenUrl(const std::string& url);
  bool IsOffscreen() const { return offscreen_; }
  bool IsGles() const { return gles_; }  // the context is OpenGL ES 3 rather than desktop core

  // Appends the pending events to out (which the caller clears and reuses).
  void PollEvents(std::vector<WindowEvent>& out);

  void Size(int& width, int& height) const;          // window pixels (UI and input space)
  void DrawableSize(int& width, int& height) const;  // framebuffer pixels
  void SwapBuffers();
  SDL_Window* Handle() const { return window_; }

 private:
  Status CreateWindowAndContext(int width, int height, const std::string& title);
  void FingerToPixels(float nx, float ny, float& x, float& y) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool offscreen_ = false;
  bool gles_ = false;
  std::vector<long long> fingers_;  // SDL finger ids, index = WindowEvent::pointer
};

}  // namespace eng::render
