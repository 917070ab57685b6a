# moc through a wrapper that leaves the compiler's own include directories
# off its include path (see the script).
get_target_property(TESSALY_MOC Qt6::moc IMPORTED_LOCATION)
list(TRANSFORM CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES PREPEND "-I" OUTPUT_VARIABLE skipped)
list(JOIN skipped "|" TESSALY_MOC_SKIPPED_ARGS)
set(TESSALY_MOC_WRAPPER "${CMAKE_BINARY_DIR}/moc_without_compiler_includes")
configure_file("${CMAKE_CURRENT_LIST_DIR}/moc_without_compiler_includes.sh.in" "${TESSALY_MOC_WRAPPER}" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Warnings and include root of every target, the precompiled header donors included.
function(tessaly_target_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # Inline member functions stay out of the libraries' export tables: the
  # loader reads those tables at every start, and they were a quarter of the
  # libraries' size. Their static locals stay shared, so singletons hold.
  target_compile_options(${target} PRIVATE -fvisibility-inlines-hidden)
  if(TESSALY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
endfunction()

# Common settings for every target of the project; PCH names the donor of the
# precompiled headers (tessaly_pch unless given).
function(tessaly_target_defaults target)
  cmake_parse_arguments(ARG "" "PCH" "" ${ARGN})
  if(NOT ARG_PCH)
    set(ARG_PCH tessaly_pch)
  endif()
  tessaly_target_flags(${target})
  target_precompile_headers(${target} REUSE_FROM ${ARG_PCH})
  # Reusers of a precompiled header must compile with its donor's options.
  get_target_property(pch_options ${ARG_PCH} TESSALY_PCH_OPTIONS)
  if(pch_options)
    target_compile_options(${target} PRIVATE ${pch_options})
  endif()
  # No export macro: the compile lines stay the same for every library, so the
  # compiler cache and the precompiled header serve them all.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  endif()
  set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${TESSALY_MOC_WRAPPER}")
  # QML modules carry their bytecode only, not functions compiled to C++: the
  # libraries are resident whole once loaded, and the compiled functions made
  # them 5 MB larger without drawing the first rows any sooner.
  set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  # Most targets' moc compilation is empty: loading the precompiled header
  # would cost it seconds, and the few with moc code lose less without it.
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # Unity batches parse the heavy headers once per batch instead of once per file.
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ${TESSALY_UNITY_BUILD}
    UNITY_BUILD_BATCH_SIZE ${TESSALY_UNITY_BATCH_SIZE})
endfunction()

# A shared library of one layer; it links only what it names. Shared, so that
# the app and two hundred test executables hold one copy of each layer (and of
# its singletons) instead of linking it into each.
function(tessaly_add_layer_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  tessaly_target_defaults(${target})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()
