# Run by CPack once the package's tree is staged, before it is packed: every
# folder in it 0755, the prefix too, which CPack makes with the builder's
# umask applied.
file(GLOB_RECURSE kv_entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(kv_entry ${kv_entries})
  if(IS_DIRECTORY "${kv_entry}" AND NOT IS_SYMLINK "${kv_entry}")
    file(CHMOD "${kv_entry}" PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
