# Fails when a source file includes a folder its layer may not use, or when game code includes a
# system library that only backends and the executables may touch. Run by the build (target
# `layer_check`) as: cmake -DSOURCE_DIR=<repo> -P tools/check-layers.cmake
#
# Each folder lists the folders it may include besides itself. Lower layers come first.
set(allowed_platform "")
set(allowed_state "platform")
set(allowed_presentation "platform;state")
set(allowed_services "platform;state")
set(allowed_arena "platform;state;presentation;services")
set(allowed_match "platform;state;presentation;services;arena")
set(allowed_menu "platform;state;presentation;services;arena")
set(allowed_scenes "platform;state;presentation;services;arena;match;menu")
set(allowed_backends "platform")
set(allowed_sim "platform;state;presentation;services;arena;match;menu;scenes;backends")
set(allowed_app "platform;state;presentation;services;arena;match;menu;scenes;backends;sim")

# System headers that only backends/ and app/ may include.
set(system_only_regex "^(SDL|GL|GLES|EGL|sqlite3|curl|hb|harfbuzz|fribidi|emscripten|stb)")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(faults "")
foreach(source ${sources})
    string(REGEX MATCH "^[^/]+" folder ${source})
    if(NOT DEFINED allowed_${folder})
        list(APPEND faults "${source}: folder '${folder}' has no place in the layer table")
        continue()
    endif()
    # Backends may use only the engine and their own backend folder.
    set(own_backend "")
    if(folder STREQUAL "backends")
        string(REGEX MATCH "^backends/[^/]+" own_backend ${source})
    endif()
    file(STRINGS ${SOURCE_DIR}/src/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(target ${CMAKE_MATCH_1})
            string(REGEX MATCH "^[^/]+" target_folder ${target})
            if(NOT target MATCHES "/")
                continue()  # a header beside the file
            endif()
            if(target_folder STREQUAL folder AND NOT folder STREQUAL "backends")
                continue()
            endif()
            if(target MATCHES "^backends/sdl/Sdl" AND source MATCHES "^backends/sdl/" AND NOT source MATCHES "^backends/sdl/Sdl")
                list(APPEND faults "${source}: includes \"${target}\", which brings SDL into the part of "
                                   "backends/sdl that the browser backend shares")
            endif()
            if(folder STREQUAL "backends" AND target MATCHES "^${own_backend}/")
                continue()
            endif()
            # The browser backend draws with the desktop's GL ES 3 renderer and mixes with its
            # mixer: backends/web may use the parts of backends/sdl that are free of SDL, which
            # are all its files not named Sdl* (checked below).
            if(own_backend STREQUAL "backends/web" AND target MATCHES "^backends/sdl/"
               AND NOT target MATCHES "^backends/sdl/Sdl")
                continue()
            endif()
            list(FIND allowed_${folder} ${target_folder} found)
            if(found EQUAL -1)
                list(APPEND faults "${source}: '${folder}' may not include \"${target}\"")
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
            set(target ${CMAKE_MATCH_1})
            if(target MATCHES "${system_only_regex}" AND NOT folder MATCHES "^(backends|app)$")
                list(APPEND faults "${source}: '${folder}' may not include <${target}>; only backends and app may")
            endif()
            if(target MATCHES "^SDL" AND source MATCHES "^backends/sdl/" AND NOT source MATCHES "^backends/sdl/Sdl")
                list(APPEND faults "${source}: only the Sdl* files of backends/sdl may include <${target}>; "
                                   "the others are shared with the browser backend")
            endif()
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Layer check failed:\n  ${text}")
endif()
