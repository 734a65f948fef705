# kv_add_resources(TARGET NAME TYPE FILE [NAME TYPE FILE ...])
#
# Compiles the files into TARGET as its resource table: a generated source
# that defines ProgramResources() (platform/uResources.h), found by name and
# type at run time. The source is made again whenever one of the files
# changes.
#
# Built for Windows, the files become the program file's own resources
# instead (a resource script for windres): RCDATA as RCDATA of that name,
# and the ICON pictures named G_N (N pixels square) packed into one icon
# group G of all its sizes, which the Windows backend reads back as the same
# table (platform/win32/uWin32Resources.h).
function(kv_add_resources target)
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR rest "${count} % 3")
  if(NOT rest EQUAL 0)
    message(FATAL_ERROR "kv_add_resources: NAME TYPE FILE triples expected")
  endif()
  if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    kv_add_windows_resources(${target} ${args})
    return()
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

function(kv_add_windows_resources target)
  set(args ${ARGN})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  set(script "// Made by kv_add_resources (cmake/KvResources.cmake).\n")
  set(files)
  set(groups)
  while(args)
    list(POP_FRONT args name type file)
    get_filename_component(file ${file} ABSOLUTE)
    string(TOUPPER "${type}" type)
    if(type STREQUAL "RCDATA")
      string(APPEND script "${name} RCDATA \"${file}\"\n")
      list(APPEND files ${file})
    elseif(type STREQUAL "ICON")
      if(NOT name MATCHES "^(.+)_([0-9]+)$")
        message(FATAL_ERROR "kv_add_resources: icon picture ${name} is not named GROUP_SIZE")
      endif()
      set(group ${CMAKE_MATCH_1})
      list(APPEND groups ${group})
      list(APPEND kv_icon_${group} ${file})
    else()
      message(FATAL_ERROR "kv_add_resources: no Windows resource of type ${type}")
    endif()
  endwhile()
  list(REMOVE_DUPLICATES groups)
  foreach(group ${groups})
    set(ico ${CMAKE_CURRENT_BINARY_DIR}/${target}_${group}.ico)
    add_custom_command(OUTPUT ${ico}
      COMMAND ${CMAKE_SOURCE_DIR}/cmake/pack-ico.sh ${ico} ${kv_icon_${group}}
      DEPENDS ${CMAKE_SOURCE_DIR}/cmake/pack-ico.sh ${kv_icon_${group}}
      COMMENT "Packing the icon ${group} of ${target}"
      VERBATIM)
    string(APPEND script "${group} ICON \"${ico}\"\n")
    list(APPEND files ${ico})
  endforeach()
  file(CONFIGURE OUTPUT ${rc} CONTENT "${script}" @ONLY)
  target_sources(${target} PRIVATE ${rc} ${files})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${files}")
endfunction()
