# sources.cmake: the real backend's sources, for the desktop build (CMakeLists.txt beside this
# file) and the browser build (cmake/web.cmake) alike. The window's X11 side and the page's have
# stand-ins (*_none.cpp) where there is no X11 or no page. Every source of the folder is in one
# of the lists: one that is not stops the configure step rather than a build.
set(ALQ_SDL_SOURCES
  bidi_text.cpp
  content_scale.cpp
  draw_list.cpp
  frame_plan.cpp
  imgui_widgets.cpp
  meshes.cpp
  pointer_feed.cpp
  process_figures.cpp
  scene_renderer.cpp
  sdl_audio.cpp
  sdl_backend.cpp
  sdl_backend_advert.cpp
  sdl_backend_draw.cpp
  sdl_backend_frame.cpp
  sdl_backend_input.cpp
  sdl_backend_screenshot.cpp
  sdl_backend_window.cpp
  shaders.cpp
  text_fit.cpp
  widget_changes.cpp
  window_fit.cpp
)
# With X11 and without a page: the desktop.
set(ALQ_SDL_DESKTOP_SOURCES
  browser_page_none.cpp
  partial_present.cpp
  x11_window.cpp
)
# In a browser's page, without X11.
set(ALQ_SDL_WEB_SOURCES
  browser_page.cpp
  partial_present_none.cpp
  x11_window_none.cpp
)

file(GLOB alq_sdl_folder_sources RELATIVE ${CMAKE_CURRENT_LIST_DIR} CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
foreach(source IN LISTS alq_sdl_folder_sources)
  if(NOT source IN_LIST ALQ_SDL_SOURCES AND NOT source IN_LIST ALQ_SDL_DESKTOP_SOURCES
     AND NOT source IN_LIST ALQ_SDL_WEB_SOURCES)
    message(FATAL_ERROR "src/platform/sdl/${source} is in none of the lists of sources.cmake")
  endif()
endforeach()
list(TRANSFORM ALQ_SDL_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(TRANSFORM ALQ_SDL_DESKTOP_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(TRANSFORM ALQ_SDL_WEB_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
