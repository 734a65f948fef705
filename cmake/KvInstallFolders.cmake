# Run by the install twice, around the game's own files: first it notes
# which of the folders the game goes into are not there yet, then it makes
# those it noted 0755. CMake makes folders with the builder's umask applied
# (0700 under 077, 0777 under 000 without the default below); folders that
# were there before are left as they are (/usr/local may be group-writable
# on purpose).
if(NOT kv_folders_noted)
  set(kv_folders_noted TRUE)
  set(kv_folders_made)
  foreach(kv_folder IN LISTS kv_own_folders)
    set(kv_path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${kv_folder}")
    while(NOT EXISTS "${kv_path}")
      list(APPEND kv_folders_made "${kv_path}")
      get_filename_component(kv_path "${kv_path}" DIRECTORY)
    endwhile()
  endforeach()
else()
  foreach(kv_path IN LISTS kv_folders_made)
    file(CHMOD "${kv_path}" PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
endif()
