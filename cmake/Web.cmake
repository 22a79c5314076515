# The browser build (Emscripten's toolchain): what the native build takes from the system is
# given here instead. find_package and /usr/include are off limits under the toolchain (glibc's
# headers would shadow the wasm sysroot's), so:
# - the header-only packages are reached through a build-tree include folder holding one symlink
#   per package;
# - Bullet is the wasm build scripts/install-web-deps.sh made from Debian's source package;
# - GL, GLFW and OpenAL are Emscripten's own JS libraries: link flags, no include folder.
set(SW_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${SW_WEB_INCLUDE})
foreach(pkg glm nlohmann stb)
  if(NOT EXISTS /usr/include/${pkg})
    message(FATAL_ERROR "/usr/include/${pkg} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${pkg} ${SW_WEB_INCLUDE}/${pkg} SYMBOLIC)
endforeach()
set(GLM_INCLUDE_DIR ${SW_WEB_INCLUDE})
set(NLOHMANN_JSON_INCLUDE_DIR ${SW_WEB_INCLUDE})
set(STB_INCLUDE_DIR ${SW_WEB_INCLUDE})

set(SW_WEB_BULLET ${CMAKE_BINARY_DIR}/_deps/bullet CACHE PATH "Bullet built for wasm")
if(NOT EXISTS ${SW_WEB_BULLET}/.built)
  message(FATAL_ERROR "No wasm Bullet in ${SW_WEB_BULLET}: run scripts/install-web-deps.sh ${CMAKE_BINARY_DIR}")
endif()
add_library(sw_bullet INTERFACE)
foreach(lib BulletDynamics BulletCollision LinearMath)  # in link order
  add_library(sw_bullet_${lib} STATIC IMPORTED)
  set_target_properties(sw_bullet_${lib} PROPERTIES IMPORTED_LOCATION ${SW_WEB_BULLET}/lib/lib${lib}.a)
  target_link_libraries(sw_bullet INTERFACE sw_bullet_${lib})
endforeach()
target_include_directories(sw_bullet SYSTEM INTERFACE ${SW_WEB_BULLET}/include)

# WebGL2 is OpenGL ES 3.0; Web Audio behind Emscripten's OpenAL.
add_library(sw_web_gl INTERFACE)
target_link_options(sw_web_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(sw_web_openal INTERFACE)
target_link_options(sw_web_openal INTERFACE -lopenal)
