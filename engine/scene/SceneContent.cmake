# game_copy_json_content(TARGET dest): copies every JSON file below the calling folder into
# ${GAME_ASSET_DIR}/<dest>, keeping subfolders, as a dependency of game_assets. The list is globbed
# at configure time and re-checked on every build.
function(game_copy_json_content target dest)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.json)
  set(outputs)
  foreach(file IN LISTS files)
    set(out ${GAME_ASSET_DIR}/${dest}/${file})
    get_filename_component(out_dir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${out}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${file}
      COMMENT "Copying ${dest}/${file}"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} DEPENDS ${outputs})
  add_dependencies(game_assets ${target})
endfunction()
