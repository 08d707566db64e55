# The one design schema; the generator, the compiler and the tests all read it.
cmake_path(SET design_source_dir NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../../content/design")
set(GAME_DESIGN_SOURCE_DIR ${design_source_dir} CACHE INTERNAL "The design sources (schema.json, tables/)")
set(GAME_DESIGN_SCHEMA ${design_source_dir}/schema.json CACHE INTERNAL "The design schema")

# design_tables_generate(SCHEMA OUT_DIR GENERATOR OUT_VAR): runs the table generator over the schema
# and returns the generated sources; the file names follow the table names in the schema.
function(design_tables_generate schema out_dir generator out_var)
  file(READ ${schema} text)
  string(JSON count LENGTH "${text}" tables)
  math(EXPR last "${count} - 1")
  set(files ${out_dir}/DesignEnums.h ${out_dir}/DesignTables.h ${out_dir}/DesignTables.cpp)
  foreach(i RANGE ${last})
    string(JSON name GET "${text}" tables ${i} name)
    list(APPEND files ${out_dir}/${name}.h ${out_dir}/${name}.cpp)
  endforeach()
  set(stamp ${out_dir}/.generated)
  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${files}
    COMMAND ${generator} ${schema} ${out_dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${generator} ${schema}
    COMMENT "Generating design tables from the schema"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${schema})
  set(${out_var} ${stamp} ${files} PARENT_SCOPE)
endfunction()
