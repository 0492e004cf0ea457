# The browser build, included by the top-level CMakeLists.txt under emcmake: the same game
# libraries as the desktop, the SDL-free part of backends/sdl (GL ES 3 renderer, font atlas, mixer,
# pointer), the web backend, the shared session set-up and src/app/web_main.cpp, linked into
# herdrush.js + herdrush.wasm beside our own index.html. Debian's emscripten has no ports, so
# nothing here asks for one: WebGL 2 comes from emscripten's own GL library, input from html5.h,
# sound and storage from the page's script.

# stb lives in /usr/include/stb, but the whole of /usr/include would shadow emscripten's own
# headers: a folder holding only a link to stb goes on the include path instead.
set(HERD_WEB_STB ${CMAKE_BINARY_DIR}/stb-include)
file(MAKE_DIRECTORY ${HERD_WEB_STB})
if(NOT EXISTS ${HERD_WEB_STB}/stb)
  file(CREATE_LINK /usr/include/stb ${HERD_WEB_STB}/stb SYMBOLIC)
endif()

# Every file of backends/sdl except the Sdl* ones, which are the only ones that use SDL
# (tools/check-layers.cmake holds the sdl folder to that).
file(GLOB HERD_SDL_SHARED_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/sdl/*.cpp)
list(FILTER HERD_SDL_SHARED_SRC EXCLUDE REGEX "/Sdl[^/]*\\.cpp$")
# Screenshots and run statistics are the desktop window's; text shaping needs HarfBuzz and
# FriBidi, which emscripten lacks: the web backend has a plainer TextShaper of its own.
list(FILTER HERD_SDL_SHARED_SRC EXCLUDE REGEX "/(Screenshot|RunStats|TextShaper)\\.cpp$")
# The desktop links Debian's libstb; here the one stb part the renderer uses is compiled in.
set(HERD_WEB_STB_IMPL ${CMAKE_BINARY_DIR}/stb_truetype_impl.c)
file(WRITE ${HERD_WEB_STB_IMPL} "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n")
add_library(herd_gles_shared STATIC ${HERD_SDL_SHARED_SRC} ${HERD_WEB_STB_IMPL})
target_include_directories(herd_gles_shared SYSTEM PUBLIC ${HERD_WEB_STB})
target_link_libraries(herd_gles_shared PUBLIC herd_platform)

herd_glob(WEB_SRC backends/web)
add_library(herd_web STATIC ${WEB_SRC})
target_link_libraries(herd_web PUBLIC herd_gles_shared herd_platform)
add_dependencies(herd_web layer_check)
# The web backend and its main are held to no warnings here; the shared sources are by the
# desktop builds, whose configurations (libbacktrace, SDL) differ from this one.
target_compile_options(herd_web PRIVATE -Werror)

# The fonts the renderer asks for by their Debian paths (the text face, the Arabic one), packed
# at those paths into herdrush.data.
set(HERD_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf)
set(HERD_WEB_PRELOAD)
foreach(font ${HERD_WEB_FONTS})
  list(APPEND HERD_WEB_PRELOAD "SHELL:--preload-file ${font}@${font}")
endforeach()

# The session set-up the desktop programs share (src/sim/SessionSetup.cpp) is the page's too; the
# rest of src/sim (the simulator, the desktop's profile on disk) is not built here.
add_executable(herdrush src/app/web_main.cpp src/sim/SessionSetup.cpp)
target_link_libraries(herdrush PRIVATE herd_scenes herd_local herd_web)
target_link_options(herdrush PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  --pre-js ${CMAKE_SOURCE_DIR}/src/backends/web/herdrush_page.js
  ${HERD_WEB_PRELOAD})
target_compile_options(herdrush PRIVATE -Werror)
set_target_properties(herdrush PROPERTIES SUFFIX ".js"
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/web/herdrush_page.js)

# The page, beside the program.
configure_file(${CMAKE_SOURCE_DIR}/src/backends/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
