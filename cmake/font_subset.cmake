# font_subset.cmake: the game's two DejaVu faces cut down to the characters the game can draw
# (tools/font_characters.py reads them from the sources' literals and the catalogues), with fonttools' subsetter,
# pyftsubset, run as `python3 -m fontTools.subset` (Debian's python3-fonttools has no command).
#   alq_subset_fonts(FOLDER OUTPUT_VARIABLE)   makes FOLDER/DejaVuSans.ttf and
#                                              FOLDER/DejaVuSans-Bold.ttf; the list of the two
#                                              files goes into OUTPUT_VARIABLE
# Debian's own Python, beside which Debian's fonttools is installed (another python3 may come
# first on the PATH).
find_program(ALQ_DEBIAN_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND ${ALQ_DEBIAN_PYTHON} -c "import fontTools.subset"
  RESULT_VARIABLE ALQ_NO_FONTTOOLS OUTPUT_QUIET ERROR_QUIET)
set(ALQ_SYSTEM_FONTS_FOLDER /usr/share/fonts/truetype/dejavu)

function(alq_subset_fonts folder output_variable)
  if(ALQ_NO_FONTTOOLS)
    message(FATAL_ERROR "fonttools (Debian's python3-fonttools) is needed to subset the fonts; "
      "scripts/setup installs it")
  endif()
  set(characters ${folder}/characters.txt)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp
    ${PROJECT_SOURCE_DIR}/src/*.hpp ${PROJECT_SOURCE_DIR}/po/*.po)
  add_custom_command(
    OUTPUT ${characters}
    COMMAND ${ALQ_DEBIAN_PYTHON} ${PROJECT_SOURCE_DIR}/tools/font_characters.py ${characters}
      ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/po
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/font_characters.py ${sources}
    COMMENT "Listing the characters the game draws"
    VERBATIM
  )
  set(fonts)
  foreach(face DejaVuSans DejaVuSans-Bold)
    set(font ${folder}/${face}.ttf)
    # No hinting (the rasteriser does not read it), no layout features (it reads none).
    add_custom_command(
      OUTPUT ${font}
      COMMAND ${ALQ_DEBIAN_PYTHON} -m fontTools.subset ${ALQ_SYSTEM_FONTS_FOLDER}/${face}.ttf
        --text-file=${characters} --output-file=${font} --no-hinting --layout-features=
        --notdef-outline
      DEPENDS ${characters} ${ALQ_SYSTEM_FONTS_FOLDER}/${face}.ttf
      COMMENT "Subsetting ${face} to the game's characters"
      VERBATIM
    )
    list(APPEND fonts ${font})
  endforeach()
  set(${output_variable} ${fonts} PARENT_SCOPE)
endfunction()
