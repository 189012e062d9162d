// GlProgram: a linked GLSL program built from vertex and fragment bodies. The version line is
// chosen by the context (desktop 3.3 core or ES 3.0), so the shader bodies are written once in
// the common subset of the two languages.
#pragma once

#include "engine/render/Gl.h"
#include "engine/render/Status.h"

#include <string>

namespace eng::render {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // name labels errors ("mesh shader: ..."), with the driver's compile log.
  Status Build(const std::string& name, bool gles, const char* vertexBody, const char* fragmentBody);
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void Use() const { glUseProgram(id_); }
  GLuint Id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace eng::render
