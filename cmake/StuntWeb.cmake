# The web build (emcmake cmake ... -DSTUNT_WEB_DEPS=<prefix>): the libraries
# scripts/build-web made from Debian's source packages, as imported targets
# under the names the layers link on the desktop, so src/ builds unchanged.
# Header-only libraries come from the host's Debian packages through a folder
# of links (STUNT_WEB_DEPS/host-include), never /usr/include as a whole.

set(STUNT_WEB_DEPS "" CACHE PATH "Where scripts/build-web installed the web build's libraries")
if(NOT STUNT_WEB_DEPS OR NOT EXISTS "${STUNT_WEB_DEPS}/lib/libsqlite3.a")
  message(FATAL_ERROR "The web build needs its libraries: run scripts/build-web")
endif()
set(deps "${STUNT_WEB_DEPS}")

# C++ exceptions are caught in the page as on the desktop: a bad option, a
# locked store or an analytics error is answered the same way, and the
# engine's guards keep a throwing callback from stopping the game. Without
# this, emscripten turns every throw into an abort. (Cost, measured on this
# build: see README.md, "In a web browser".)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Every source sees web/compat first: <coroutine> and float from_chars for the
# sysroot's older libc++, renameat2 for musl.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/web_compat.h")
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/web/compat")

function(stunt_web_library name)
  cmake_parse_arguments(ARG "" "LIB" "INCLUDES;DEFINES;LINK_OPTIONS" ${ARGN})
  if(ARG_LIB)
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${ARG_LIB}")
  else()
    add_library(${name} INTERFACE IMPORTED GLOBAL)
  endif()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}"
    INTERFACE_LINK_OPTIONS "${ARG_LINK_OPTIONS}")
endfunction()

set(host "${deps}/host-include")
stunt_web_library(glm::glm INCLUDES "${host}")
stunt_web_library(nlohmann_json::nlohmann_json INCLUDES "${host}")
stunt_web_library(CLI11::CLI11 INCLUDES "${host}")
stunt_web_library(fmt::fmt INCLUDES "${host}" DEFINES FMT_HEADER_ONLY)
stunt_web_library(spdlog::spdlog INCLUDES "${host}" DEFINES SPDLOG_FMT_EXTERNAL)
stunt_web_library(PkgConfig::STB LIB "${deps}/lib/libstb.a" INCLUDES "${host}/stb")
stunt_web_library(SQLite::SQLite3 LIB "${deps}/lib/libsqlite3.a" INCLUDES "${deps}/include")

set(bullet_libs)
foreach(part BulletDynamics BulletCollision LinearMath)
  stunt_web_library(web_bullet_${part} LIB "${deps}/lib/lib${part}.a")
  list(APPEND bullet_libs web_bullet_${part})
endforeach()
stunt_web_library(PkgConfig::BULLET INCLUDES "${deps}/include/bullet")
set_property(TARGET PkgConfig::BULLET PROPERTY INTERFACE_LINK_LIBRARIES ${bullet_libs})

# SDL's emscripten drivers: video on the page's canvas, Web Audio, gamepads.
stunt_web_library(SDL2::SDL2 LIB "${deps}/lib/libSDL2.a" INCLUDES "${deps}/include/SDL2")
stunt_web_library(PkgConfig::IMGUI LIB "${deps}/lib/libimgui.a" INCLUDES "${deps}/include/imgui"
  DEFINES IMGUI_IMPL_OPENGL_ES3)
# GL comes from the browser (WebGL 2 as OpenGL ES 3.0); epoxy's header name
# maps to the ES 3.0 one (web/compat/epoxy/gl.h).
stunt_web_library(PkgConfig::EPOXY
  LINK_OPTIONS "-sUSE_WEBGL2=1;-sFULL_ES3=1;-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")

# The page: our shell, the game's levels at /assets and only the fonts it draws
# with, at the paths the desktop reads them from.
function(stunt_web_page target)
  # emscripten's clang 14 crashes splitting this file's coroutines at -O2 and
  # above (CoroSplit); -Os builds them.
  set_source_files_properties("${PROJECT_SOURCE_DIR}/src/game/gameplay/GamePlayScript_Handler_LevelEnd.cpp"
    PROPERTIES COMPILE_OPTIONS "-Os")
  set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
  foreach(font IN LISTS fonts)
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  # emcc's JS passes need Debian's acorn, which a node from elsewhere does not see.
  set_target_properties(${target} PROPERTIES SUFFIX ".html" RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
  target_link_options(${target} PRIVATE ${preload}
    "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/web/shell.html"
    -sMINIFY_HTML=0
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sTOTAL_STACK=1048576
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=65536
    -sASYNCIFY_IGNORE_INDIRECT=1
    # The frame loop waits for the browser's next frame (BrowserFrame.h) down
    # one chain of calls, which with exceptions on goes through emscripten's
    # invoke_* trampolines; only that chain is instrumented, so that it can
    # unwind through them (instrumenting every caller of an invoke_* would be
    # most of the game).
    "SHELL:-sASYNCIFY_IMPORTS=['invoke_*']"
    "SHELL:-sASYNCIFY_ONLY=@${PROJECT_SOURCE_DIR}/web/asyncify-only.json"
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
    "SHELL:-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    # SDL's audio needs two runtime functions it does not pull in itself.
    "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-runtime-functions.json"
    -sENVIRONMENT=web)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${PROJECT_SOURCE_DIR}/web/shell.html" "${PROJECT_SOURCE_DIR}/web/asyncify-only.json" ${fonts})
endfunction()
