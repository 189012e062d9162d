// Status: the outcome of an operation of the render module that can fail (opening a window,
// creating the renderer, loading a file). It carries a message naming what failed and why, so a
// caller can log it and carry on instead of crashing.
#pragma once

#include <string>
#include <utility>

namespace eng::render {

struct Status {
  bool ok = true;
  std::string message;  // empty when ok

  static Status Ok() { return {}; }
  static Status Fail(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace eng::render
