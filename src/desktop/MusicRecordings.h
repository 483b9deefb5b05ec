#pragma once
// The game's music as recordings: composed as note data (music/songs.py),
// rendered through a General MIDI soundfont and encoded as Ogg
// Vorbis at build time (scripts/render-music), and held in the program. Each
// is a seamless loop of exactly `seconds`, mono at 44.1 kHz.

#include <span>
#include <string_view>

namespace desktop {

struct MusicRecording {
  std::string_view clipName;  ///< the clip it plays for ("menu_music", ...)
  float seconds;
  std::span<const unsigned char> ogg;
};

/// Defined in the source the build renders.
std::span<const MusicRecording> musicRecordings();

}  // namespace desktop
