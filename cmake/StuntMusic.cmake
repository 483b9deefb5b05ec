# The game's music, rendered at build time: scripts/render-music writes the
# songs of music/songs.py as MIDI, renders them through a General MIDI
# soundfont with fluidsynth and encodes them as Ogg Vorbis with oggenc, into
# a C++ source of the desktop layer. scripts/setup installs the three tools
# and the soundfont. Host programs: the web build runs them too.
find_program(STUNT_PYTHON python3)
find_program(STUNT_FLUIDSYNTH fluidsynth)
find_program(STUNT_OGGENC oggenc)
set(STUNT_SOUNDFONT "/usr/share/sounds/sf2/FluidR3_GM.sf2" CACHE FILEPATH "General MIDI soundfont the music is rendered with")
foreach(need STUNT_PYTHON STUNT_FLUIDSYNTH STUNT_OGGENC)
  if(NOT ${need})
    message(FATAL_ERROR "The music is rendered at build time and needs python3, fluidsynth and oggenc: run scripts/setup")
  endif()
endforeach()
if(NOT EXISTS "${STUNT_SOUNDFONT}")
  message(FATAL_ERROR "No soundfont at ${STUNT_SOUNDFONT} (Debian's fluid-soundfont-gm): run scripts/setup")
endif()

function(stunt_music target)
  set(out "${CMAKE_BINARY_DIR}/music/MusicRecordings.cpp")
  add_custom_command(OUTPUT "${out}"
    COMMAND "${STUNT_PYTHON}" "${PROJECT_SOURCE_DIR}/scripts/render-music"
      --songs "${PROJECT_SOURCE_DIR}/music/songs.py" --soundfont "${STUNT_SOUNDFONT}"
      --fluidsynth "${STUNT_FLUIDSYNTH}" --oggenc "${STUNT_OGGENC}"
      --work "${CMAKE_BINARY_DIR}/music" --out "${out}"
    DEPENDS "${PROJECT_SOURCE_DIR}/scripts/render-music" "${PROJECT_SOURCE_DIR}/music/songs.py"
    COMMENT "Rendering the music through the soundfont"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
