/*
 * Compiles a vertex and a fragment shader behind a shared version header, links them, and then
 * sets uniforms by name through a cache. Each setter finds the uniform's entry, compares the new
 * bytes with the ones last sent, and calls GL only when they differ. A failed compile or link
 * throws with the driver's log, after the GL objects made so far are deleted.
 */
#include "desktop/GlProgram.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace desktop {
namespace {

GLuint compile(GLenum stage, const std::string& source, std::string_view name) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length may be 0 when there is no log; one zeroed byte still leaves a terminated
    // string to append to the message.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader: " + log.data());
  }
  return shader;
}

}  // namespace

std::string GlProgram::versionHeader() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

GlProgram::GlProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody) : name_(name) {
  // GLSL wants the version line ahead of all other code, so the header goes in front of both
  // bodies.
  const std::string header = versionHeader();
  const GLuint vs = compile(GL_VERTEX_SHADER, header + std::string(vertexBody), name);
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), name);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the finished vertex
    // shader has to be deleted here.
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Detached, the shaders go now rather than with the program: the driver
  // frees their compiled source once nothing holds them.
  glDetachShader(id_, vs);
  glDetachShader(id_, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(id_, length, nullptr, log.data());
    glDeleteProgram(id_);
    throw std::runtime_error(name_ + " program: " + log.data());
  }
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

void GlProgram::use() const { glUseProgram(id_); }

// The lookup takes the view as it is; a string is built only for a name seen for the first time.
// An unknown name is cached too, with location -1, so GL is asked once per name. References to
// entries stay valid when the map grows.
GlProgram::Uniform& GlProgram::uniform(std::string_view name) const {
  auto it = uniforms_.find(name);
  if (it == uniforms_.end()) {
    const std::string key(name);
    it = uniforms_.emplace(key, Uniform{glGetUniformLocation(id_, key.c_str())}).first;
  }
  return it->second;
}

int GlProgram::location(std::string_view name) const { return uniform(name).location; }

// Compares bit patterns, not numbers: 0.0 and -0.0 count as different, which costs one extra call.
// A fresh entry holds 0 bytes, so the first set goes through even for a zero value. The largest
// value, a mat4 of 64 bytes, exactly fills the 16 words. The value is remembered before the
// caller's GL call, so setting it with another program in use would leave the cache out of step.
bool GlProgram::changes(Uniform& u, const void* value, std::size_t bytes) {
  if (u.location < 0) return false;  // not in the program (or optimised out): nothing to set
  if (u.bytes == bytes && std::memcmp(u.value.data(), value, bytes) == 0) return false;
  std::memcpy(u.value.data(), value, bytes);
  u.bytes = bytes;
  return true;
}

void GlProgram::set(std::string_view name, int v) const {
  Uniform& u = uniform(name);
  if (changes(u, &v, sizeof v)) glUniform1i(u.location, v);
}
void GlProgram::set(std::string_view name, float v) const {
  Uniform& u = uniform(name);
  if (changes(u, &v, sizeof v)) glUniform1f(u.location, v);
}
void GlProgram::set(std::string_view name, glm::vec2 v) const {
  Uniform& u = uniform(name);
  if (changes(u, glm::value_ptr(v), sizeof v)) glUniform2fv(u.location, 1, glm::value_ptr(v));
}
void GlProgram::set(std::string_view name, glm::vec3 v) const {
  Uniform& u = uniform(name);
  if (changes(u, glm::value_ptr(v), sizeof v)) glUniform3fv(u.location, 1, glm::value_ptr(v));
}
void GlProgram::set(std::string_view name, glm::vec4 v) const {
  Uniform& u = uniform(name);
  if (changes(u, glm::value_ptr(v), sizeof v)) glUniform4fv(u.location, 1, glm::value_ptr(v));
}
void GlProgram::set(std::string_view name, const glm::mat4& v) const {
  Uniform& u = uniform(name);
  if (changes(u, glm::value_ptr(v), sizeof v)) glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace desktop
