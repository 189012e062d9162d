/*
 * Compiles two shader bodies behind a shared version header, links them and keeps the resulting
 * program for its owner. Build takes over the new program only after a successful link, so a
 * failed rebuild leaves the earlier one in use. Errors travel back as a Status with the driver's
 * log, and no shader object outlives the call on its own.
 */
#include "engine/render/GlProgram.h"

namespace eng::render {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint len = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
  std::string log(static_cast<size_t>(len > 0 ? len : 0), '\0');
  if (len > 0) glGetShaderInfoLog(shader, len, nullptr, log.data());
  return log;
}

// Returns 0 on failure with error filled in. GL joins the two strings into one source, and
// #version has to come first in it, so the body must not carry a version line.
GLuint Compile(GLenum type, const char* header, const char* body, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {header, body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = (type == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + ShaderLog(s);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

Status GlProgram::Build(const std::string& name, bool gles, const char* vertexBody,
                        const char* fragmentBody) {
  const char* header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  std::string error;
  GLuint vs = Compile(GL_VERTEX_SHADER, header, vertexBody, error);
  if (!vs) return Status::Fail(name + ": " + error);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header, fragmentBody, error);
  if (!fs) {
    glDeleteShader(vs);
    return Status::Fail(name + ": " + error);
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Deleting an attached shader only marks it, and it goes away with the program. That is why the
  // link failure below has just the program to delete.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(len > 0 ? len : 0), '\0');
    if (len > 0) glGetProgramInfoLog(p, len, nullptr, log.data());
    glDeleteProgram(p);
    return Status::Fail(name + ": link: " + log);
  }
  if (id_) glDeleteProgram(id_);
  id_ = p;
  return Status::Ok();
}

}  // namespace eng::render
