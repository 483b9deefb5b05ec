/*
 * Compiles a vertex and a fragment shader from bodies without a version line, links them into one
 * GL program and sets its uniforms by name. The constructor either yields a linked program or
 * throws after deleting the GL objects it made. Creation, use and destruction all need a current
 * GL context.
 */
#include "desktop/GlProgram.h"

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
    // At least one zeroed char, so that log.data() is a valid empty string even when the driver
    // reports no log.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader: " + log.data());
  }
  return shader;
}

}  // namespace

// GLSL wants the version line ahead of any other code, so this goes in front of each body. ES
// fragment shaders have no default precision for float or sampler2DShadow, hence the extra lines.
std::string GlProgram::versionHeader() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

GlProgram::GlProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody) : name_(name) {
  const std::string header = versionHeader();
  const GLuint vs = compile(GL_VERTEX_SHADER, header + std::string(vertexBody), name);
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), name);
  } catch (...) {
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
    // A throwing constructor never reaches the destructor, so the program is deleted here.
    glDeleteProgram(id_);
    throw std::runtime_error(name_ + " program: " + log.data());
  }
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

void GlProgram::use() const { glUseProgram(id_); }

// Misses are cached as -1 too, so each name is asked of the driver once. The cache stays valid
// because the program is linked only in the constructor.
int GlProgram::location(const std::string& uniform) const {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const int loc = glGetUniformLocation(id_, uniform.c_str());
  locations_.emplace(uniform, loc);
  return loc;
}

// The glUniform calls act on the program in use, so call use() first. GL ignores location -1,
// which makes setting an absent uniform harmless.
void GlProgram::set(const std::string& u, int v) const { glUniform1i(location(u), v); }
void GlProgram::set(const std::string& u, float v) const { glUniform1f(location(u), v); }
void GlProgram::set(const std::string& u, glm::vec2 v) const { glUniform2fv(location(u), 1, glm::value_ptr(v)); }
void GlProgram::set(const std::string& u, glm::vec3 v) const { glUniform3fv(location(u), 1, glm::value_ptr(v)); }
void GlProgram::set(const std::string& u, glm::vec4 v) const { glUniform4fv(location(u), 1, glm::value_ptr(v)); }
void GlProgram::set(const std::string& u, const glm::mat4& v) const {
  glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace desktop
