# The GLSL sources of a module embedded as C++ strings at build time, so no build (the browser's
# least of all) loads a file to draw.
#
# sw_embed_shaders(<target> <folder> <output.cpp>): every *.vert and *.frag of <folder> becomes
# `const char* const engine::shaders::<name>_<ext>` (lit.frag: lit_frag) in a generated source
# added to <target>; engine/gl/ShaderSources.h declares them. Rebuilt when a shader changes.
#
# In script mode (cmake -P) with OUTPUT and INPUTS (paths joined by "|") set, writes that source.

if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "|" ";" INPUTS "${INPUTS}")
  set(text "// Generated from engine/gl/shaders/ by cmake/EmbedShaders.cmake: edit the shaders.\n")
  string(APPEND text "#include \"engine/gl/ShaderSources.h\"\n\nnamespace engine::shaders {\n\n")
  foreach(input IN LISTS INPUTS)
    get_filename_component(stem ${input} NAME_WE)
    get_filename_component(ext ${input} LAST_EXT)
    string(SUBSTRING ${ext} 1 -1 ext)
    file(READ ${input} source)
    string(FIND "${source}" ")glsl\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "${input} contains the string delimiter )glsl\"")
    endif()
    string(APPEND text "const char* const ${stem}_${ext} = R\"glsl(${source})glsl\";\n\n")
  endforeach()
  string(APPEND text "}  // namespace engine::shaders\n")
  # Only a changed text is written, so an unchanged shader set rebuilds nothing.
  if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${OUTPUT} "${text}")
  endif()
  return()
endif()

function(sw_embed_shaders target folder output)
  file(GLOB inputs CONFIGURE_DEPENDS ${folder}/*.vert ${folder}/*.frag)
  list(SORT inputs)
  # A ;-list would be split into separate arguments on the command line.
  string(REPLACE ";" "|" joined "${inputs}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DINPUTS=${joined}" -P
            ${PROJECT_SOURCE_DIR}/cmake/EmbedShaders.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/EmbedShaders.cmake
    COMMENT "Embedding the shaders of ${folder}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
