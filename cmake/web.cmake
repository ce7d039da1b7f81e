# web.cmake: the browser build, included by the top-level CMakeLists.txt under emscripten. The
# game's libraries are the desktop's; the window backend is built against SDL2, SDL2_mixer,
# Dear ImGui with its FreeType builder, and FreeType, and the clip reader against libvorbis and
# libogg, compiled from Debian's source packages by scripts/web. The target alq_site assembles
# the static site: the page, the game's .js, .wasm and .data, the web app manifest, the service
# worker and the icons.
set(ALQ_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for emscripten")
set(ALQ_WEB_HEADERS "" CACHE PATH "Folder of links to the header-only packages (glm, stb)")
set(ALQ_WEB_NATIVE "" CACHE PATH "A desktop build with the sounds and the icon tool")
set(ALQ_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the site is assembled")
foreach(folder ALQ_WEB_DEPS ALQ_WEB_HEADERS ALQ_WEB_NATIVE)
  if(NOT IS_DIRECTORY "${${folder}}")
    message(FATAL_ERROR "${folder} must name a folder (scripts/web sets it)")
  endif()
endforeach()
find_program(ALQ_OGGENC oggenc REQUIRED)
# The coroutines of clang 14 and libc++ 13 live in std::experimental (std_compat.hpp), which
# clang calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# glm (and stb beside it) from the host's headers, through a folder of links only.
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${ALQ_WEB_HEADERS})

# The Ogg Vorbis decoder that the clip reader calls, from the same source packages as Debian's
# libvorbis and libogg.
add_library(Vorbis::vorbisfile INTERFACE IMPORTED)
target_include_directories(Vorbis::vorbisfile SYSTEM INTERFACE ${ALQ_WEB_DEPS}/include)
target_link_libraries(Vorbis::vorbisfile INTERFACE ${ALQ_WEB_DEPS}/lib/libvorbisfile.a
  ${ALQ_WEB_DEPS}/lib/libvorbis.a ${ALQ_WEB_DEPS}/lib/libogg.a)

set(ALQ_DATA_DIR ${CMAKE_BINARY_DIR}/data)
add_subdirectory(src/engine)
add_subdirectory(src/platform/headless)
add_subdirectory(src/rules)
add_subdirectory(src/tables)
add_subdirectory(src/shell)
add_subdirectory(src/opponent)
add_subdirectory(src/match)
add_subdirectory(src/scenes)

# The window backend: the desktop's sources but the X11 side of the window and the stand-in for
# the page, in place of which it has the page's side and stand-ins for X11 (sources.cmake).
include(${PROJECT_SOURCE_DIR}/src/platform/sdl/sources.cmake)
add_library(alq_platform_sdl ${ALQ_SDL_SOURCES} ${ALQ_SDL_WEB_SOURCES})
target_include_directories(alq_platform_sdl SYSTEM PRIVATE ${ALQ_WEB_DEPS}/include
  ${ALQ_WEB_DEPS}/include/SDL2 ${ALQ_WEB_DEPS}/include/imgui ${ALQ_WEB_DEPS}/include/imgui/backends
  ${ALQ_WEB_DEPS}/include/freetype2 ${ALQ_WEB_DEPS}/include/fribidi ${ALQ_WEB_HEADERS}/stb)
target_link_libraries(alq_platform_sdl PUBLIC alq_engine ${ALQ_WEB_DEPS}/lib/libimgui_freetype.a
  ${ALQ_WEB_DEPS}/lib/libimgui.a ${ALQ_WEB_DEPS}/lib/libfreetype.a
  ${ALQ_WEB_DEPS}/lib/libSDL2_mixer.a ${ALQ_WEB_DEPS}/lib/libSDL2.a ${ALQ_WEB_DEPS}/lib/libfribidi.a)

add_subdirectory(src/app EXCLUDE_FROM_ALL)

# The site's data: the sounds as Ogg Vorbis, encoded from the desktop build's WAV files, under
# /data, and the fonts (subset) at the system's path, where the game reads them.
set(ALQ_WEB_PACKED ${CMAKE_BINARY_DIR}/packed)
set(ALQ_OGG_FILES)
foreach(clip music_1 music_2 music_3 win loss draw)
  set(ogg ${ALQ_WEB_PACKED}/sounds/${clip}.ogg)
  add_custom_command(
    OUTPUT ${ogg}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ALQ_WEB_PACKED}/sounds
    COMMAND ${ALQ_OGGENC} --quiet --quality=3 -o ${ogg} ${ALQ_WEB_NATIVE}/data/sounds/${clip}.wav
    DEPENDS ${ALQ_WEB_NATIVE}/data/sounds/${clip}.wav
    COMMENT "Encoding ${clip} as Ogg Vorbis"
    VERBATIM
  )
  list(APPEND ALQ_OGG_FILES ${ogg})
endforeach()
# The fonts hold only the characters the game draws: the whole faces are most of the download.
include(${PROJECT_SOURCE_DIR}/cmake/font_subset.cmake)
alq_subset_fonts(${ALQ_WEB_PACKED}/fonts ALQ_WEB_FONTS)

# The game: its blocking frame loop runs as it is under Asyncify, which lets SDL give the browser
# its turn in every buffer swap and delay.
add_executable(alquerque_web ${PROJECT_SOURCE_DIR}/web/main_web.cpp
  ${PROJECT_SOURCE_DIR}/web/stb_libraries.cpp)
target_link_libraries(alquerque_web PRIVATE alq_window)
set_target_properties(alquerque_web PROPERTIES OUTPUT_NAME alquerque SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${ALQ_WEB_SITE})
target_link_options(alquerque_web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  # What SDL's audio and events call in the page, which emscripten's own SDL port would add
  # (read from a file: a dollar sign does not survive the build tool's quoting).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_functions.json
  "SHELL:--preload-file ${ALQ_WEB_PACKED}/sounds@/data/sounds"
  "SHELL:--preload-file ${ALQ_WEB_PACKED}/fonts/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${ALQ_WEB_PACKED}/fonts/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
# Named as the desktop's data targets, which the game's targets wait for.
add_custom_target(alq_sounds DEPENDS ${ALQ_OGG_FILES} ${ALQ_WEB_FONTS})
add_dependencies(alquerque_web alq_sounds)
set_property(TARGET alquerque_web APPEND PROPERTY LINK_DEPENDS ${ALQ_OGG_FILES} ${ALQ_WEB_FONTS})

# The icons of the manifest and the page, drawn by the desktop build's icon tool.
set(ALQ_WEB_ICONS)
foreach(size 64 192 512)
  set(icon ${ALQ_WEB_SITE}/icon_${size}.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ALQ_WEB_SITE}
    COMMAND ${ALQ_WEB_NATIVE}/tools/alq_make_icon ${icon} ${size}
    DEPENDS ${ALQ_WEB_NATIVE}/tools/alq_make_icon
    VERBATIM
  )
  list(APPEND ALQ_WEB_ICONS ${icon})
endforeach()
add_custom_target(alq_icons DEPENDS ${ALQ_WEB_ICONS})

# The page, the manifest and the service worker, whose cache is named after the site's files
# so that a new build replaces the old cache.
set(ALQ_WEB_PAGES ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest
  ${PROJECT_SOURCE_DIR}/web/sw.js)
# The page's own messages come from the same catalogues as the game's texts.
file(GLOB ALQ_WEB_CATALOGUES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
find_program(ALQ_PAGE_PYTHON NAMES python3 REQUIRED)
add_custom_command(
  OUTPUT ${ALQ_WEB_SITE}/sw.js ${ALQ_WEB_SITE}/index.html ${ALQ_WEB_SITE}/manifest.webmanifest
  COMMAND ${ALQ_PAGE_PYTHON} ${PROJECT_SOURCE_DIR}/tools/page_catalogues.py
    ${PROJECT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/page_catalogues.txt
    ${ALQ_WEB_CATALOGUES}
  COMMAND ${CMAKE_COMMAND} -DSITE=${ALQ_WEB_SITE} -DPAGES=${PROJECT_SOURCE_DIR}/web
    -DPAGE_CATALOGUES=${CMAKE_BINARY_DIR}/page_catalogues.txt
    -P ${PROJECT_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS alquerque_web alq_icons ${ALQ_WEB_PAGES} ${ALQ_WEB_CATALOGUES}
    ${PROJECT_SOURCE_DIR}/tools/page_catalogues.py
    ${PROJECT_SOURCE_DIR}/cmake/web_site.cmake
  COMMENT "Assembling the site in ${ALQ_WEB_SITE}"
  VERBATIM
)
add_custom_target(alq_site ALL DEPENDS ${ALQ_WEB_SITE}/sw.js)
