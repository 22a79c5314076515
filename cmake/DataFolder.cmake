# The data folder: content/ and fonts/, which the programs find relative to their own folder
# (engine::DataRoot), never by this machine's paths. `cmake --install` puts it in
# <prefix>/share/skipwagon beside <prefix>/bin; the build tree mirrors that layout in
# <build>/share/skipwagon (content linked to the source tree, so edits need no rebuild), so the
# programs and tests in <build>/bin and <build>/tests take the same road as an installed copy.
include(GNUInstallDirs)

set(SW_DATA_NAME skipwagon)
set(SW_DATA_ENV SKIPWAGON_DATA)  # development override: a folder holding content/ and fonts/
set(SW_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/${SW_DATA_NAME})
file(RELATIVE_PATH SW_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/${SW_DATA_NAME})
cmake_path(ABSOLUTE_PATH SW_DATA_FROM_BIN BASE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
           NORMALIZE OUTPUT_VARIABLE SW_BUILD_DATA_DIR)

# Fonts: by default the data folder links to Debian's fonts-dejavu-core (the package depends
# on it), so the fonts are not duplicated and get the system's updates. A build for a place
# without that package (the browser's packaged folder) copies them in with their licence.
option(SKIPWAGON_BUNDLE_FONTS "Copy the DejaVu fonts and their licence into the data folder" OFF)
set(SW_FONTS DejaVuSans.ttf DejaVuSans-Bold.ttf)
find_path(SW_DEJAVU_DIR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT SW_DEJAVU_DIR)
  message(WARNING "DejaVu fonts not found (install fonts-dejavu-core): the game draws no text")
endif()

file(MAKE_DIRECTORY ${SW_BUILD_DATA_DIR}/fonts)
file(REMOVE ${SW_BUILD_DATA_DIR}/content)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${SW_BUILD_DATA_DIR}/content SYMBOLIC)
if(SW_DEJAVU_DIR)
  foreach(font ${SW_FONTS})
    file(REMOVE ${SW_BUILD_DATA_DIR}/fonts/${font})
    if(SKIPWAGON_BUNDLE_FONTS)
      file(COPY ${SW_DEJAVU_DIR}/${font} DESTINATION ${SW_BUILD_DATA_DIR}/fonts)
    else()
      file(CREATE_LINK ${SW_DEJAVU_DIR}/${font} ${SW_BUILD_DATA_DIR}/fonts/${font} SYMBOLIC)
    endif()
  endforeach()
  file(REMOVE ${SW_BUILD_DATA_DIR}/fonts/LICENSE)
  if(SKIPWAGON_BUNDLE_FONTS AND EXISTS /usr/share/doc/fonts-dejavu-core/copyright)
    configure_file(/usr/share/doc/fonts-dejavu-core/copyright ${SW_BUILD_DATA_DIR}/fonts/LICENSE
                   COPYONLY)
  endif()
endif()
