# One static library per subsystem folder, made of every .cpp in it.
# A folder without sources yet is a header-only (INTERFACE) module.
set(GAME_WARNINGS -Wall -Wextra -Werror -Wno-error=deprecated-declarations)
# GCC 12's flow analysis gives false maybe-uninitialized reports under the sanitizers (std::variant,
# std::regex); they stay warnings there, and errors in the normal build.
if(GAME_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND GAME_WARNINGS -Wno-error=maybe-uninitialized)
endif()
# At -O3, GCC 12 inlines std::string, std::vector and member-pointer copies far enough to report
# impossible overlaps, bounds and uninitialised reads (GCC bugs 105329, 105651), so its optimised
# build keeps those as warnings; later compilers and the other build types still fail on them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
   AND CMAKE_BUILD_TYPE STREQUAL "Release")
  list(APPEND GAME_WARNINGS -Wno-error=restrict -Wno-error=array-bounds -Wno-error=stringop-overflow
       -Wno-error=maybe-uninitialized)
endif()

function(game_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir ${ARG_EXCLUDE_DIRS})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${GAME_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(GAME_PROFILE)
      target_compile_definitions(${name} PUBLIC GAME_PROFILE=1)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# A test executable per folder of tests/, labelled by its sub-folder:
# tests/<sub>/*.cpp are unit tests, tests/<sub>/integration and tests/<sub>/render the others.
function(game_tests sub)
  cmake_parse_arguments(ARG "NEEDS_DATA" "" "DEPS" ${ARGN})
  foreach(label unit integration render)
    if(label STREQUAL unit)
      file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    else()
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/${label}/*.cpp)
    endif()
    if(sources)
      string(REPLACE "/" "_" flat ${sub})
      set(target test_${flat}_${label})
      if(GAME_SANITIZE)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/sanitizer/LeakSuppressions.cpp)
      endif()
      if(label STREQUAL render)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/sanitizer/KeepDriverResident.cpp)
      endif()
      add_executable(${target} ${sources})
      target_compile_options(${target} PRIVATE ${GAME_WARNINGS})
      target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
      target_link_libraries(${target} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
      if(ARG_NEEDS_DATA)
        add_dependencies(${target} game_data)
      endif()
      gtest_discover_tests(${target}
        TEST_PREFIX "${flat}."
        PROPERTIES LABELS ${label}
                   ENVIRONMENT "GAME_RESOURCES=${GAME_RESOURCES_DIR}"
                   # Whatever a test stores in the data folder (kept replays) stays in the build tree.
                   ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${CMAKE_BINARY_DIR}/test-data"
        DISCOVERY_TIMEOUT 60)
    endif()
  endforeach()
endfunction()

# Copies authored or packaged files into the resource tree under `dest` (relative to
# Resources/), refreshed whenever a source changes. A missing source stops the configure step
# with the package that provides it, if one is named.
function(game_copy_resources target dest)
  cmake_parse_arguments(ARG "" "PACKAGES" "FILES" ${ARGN})
  set(outputs)
  foreach(source ${ARG_FILES})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${source} is missing (apt-get install ${ARG_PACKAGES})")
    endif()
    get_filename_component(name ${source} NAME)
    set(output ${GAME_RESOURCES_DIR}/${dest}/${name})
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${output}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
