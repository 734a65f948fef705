# kv_add_resources(TARGET NAME TYPE FILE [NAME TYPE FILE ...])
#
# Compiles the files into TARGET as its resource table: a generated source
# that defines ProgramResources() (platform/uResources.h), found by name and
# type at run time. The source is made again whenever one of the files
# changes.
function(kv_add_resources target)
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR rest "${count} % 3")
  if(NOT rest EQUAL 0)
    message(FATAL_ERROR "kv_add_resources: NAME TYPE FILE triples expected")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(files)
  set(entries)
  while(args)
    list(POP_FRONT args name type file)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND files ${file})
    list(APPEND entries "${name}|${type}|${file}")
  endwhile()
  # The list goes through a file: semicolons do not survive a command line.
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.list)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "set(ENTRIES \"${entries}\")\n")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} "-DOUT=${out}" "-DLIST=${list_file}"
            -P ${CMAKE_SOURCE_DIR}/cmake/KvEmbed.cmake
    DEPENDS ${files} ${list_file} ${CMAKE_SOURCE_DIR}/cmake/KvEmbed.cmake
    COMMENT "Compiling resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
