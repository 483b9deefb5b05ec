// Included first in every web-build source: fills the few gaps of the
// emscripten sysroot (libc++ 13, musl) that the game's code relies on, so
// that code stays the same on both builds.
#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

// Floating-point from_chars, on strtod in the "C" locale (the page never
// changes the locale). Same contract: no leading whitespace or '+', the
// longest number at the front, `ptr` past it.
namespace web_compat {
template <class T, T (*Parse)(const char*, char**)>
from_chars_result parse_float(const char* first, const char* last, T& value) {
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+') return {first, errc::invalid_argument};
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const T parsed = Parse(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, errc::result_out_of_range};
  value = parsed;
  return {ptr, errc()};
}
}  // namespace web_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return web_compat::parse_float<double, std::strtod>(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return web_compat::parse_float<float, std::strtof>(first, last, value);
}

}  // namespace std
#endif

#include <errno.h>
#include <stdio.h>

// No renameat2 in a browser's file system; failing with ENOSYS sends callers
// to their portable path (check, then rename: one process, no race).
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
static inline int renameat2(int, const char*, int, const char*, unsigned int) {
  errno = ENOSYS;
  return -1;
}
#endif
