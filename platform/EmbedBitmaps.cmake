# Embeds .bmp files in a target as bitmap resources, as a resource compiler would.
#
#   platform_embed_bitmaps(<target> FUNCTION <name> BITMAPS <RESOURCE-NAME> <file> [<RESOURCE-NAME> <file> ...])
#
# Generates <name>.h and <name>.cpp in the build folder and adds them to <target>. The header
# declares
#   std::optional<std::string> <name>(platform::ResourceModule& module);
# which adds every file to the module under its resource name (usually platform::ProgramResources())
# and returns the first file's fault, or nothing. Include it as "embedded/<name>.h". The files are
# embedded again whenever they change.

set(PLATFORM_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedBitmapsScript.cmake CACHE INTERNAL "")

function(platform_embed_bitmaps target)
  cmake_parse_arguments(ARG "" "FUNCTION" "BITMAPS" ${ARGN})
  if(NOT ARG_FUNCTION OR NOT ARG_BITMAPS)
    message(FATAL_ERROR "platform_embed_bitmaps: FUNCTION and BITMAPS are required")
  endif()
  set(files "")
  set(pairs ${ARG_BITMAPS})
  while(pairs)
    list(POP_FRONT pairs name file)
    if(NOT file)
      message(FATAL_ERROR "platform_embed_bitmaps: resource ${name} has no file")
    endif()
    list(APPEND files ${file})
  endwhile()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(source ${folder}/${ARG_FUNCTION}.cpp)
  set(header ${folder}/${ARG_FUNCTION}.h)
  string(REPLACE ";" "|" bitmaps "${ARG_BITMAPS}")
  add_custom_command(
    OUTPUT ${source} ${header}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DFUNCTION=${ARG_FUNCTION} "-DBITMAPS=${bitmaps}"
            -P ${PLATFORM_EMBED_SCRIPT}
    DEPENDS ${files} ${PLATFORM_EMBED_SCRIPT}
    COMMENT "Embedding bitmaps for ${ARG_FUNCTION}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source} ${header})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
