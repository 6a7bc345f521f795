# One static library per program subsystem, from every .cpp in its folder, linking the
# subsystems it USES: lumora_subsystem(name USES other...). The program reaches the machine
# only through the PC model's public headers; lumora_layers checks every include.
function(lumora_subsystem name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  if(sources)
    add_library(lumora_${name} STATIC ${sources})
    set(scope PUBLIC)
    # The subsystems call each other in cycles (named in CMakeLists.txt): the linker goes
    # round them often enough to resolve every call.
    set_target_properties(lumora_${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 4)
    add_dependencies(lumora_${name} lumora_layers)
  else()
    add_library(lumora_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(lumora_${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(lumora_${name} ${scope} lumora_pc)
  set_property(GLOBAL PROPERTY lumora_uses_${name} ${arg_USES})
endfunction()

# Once every subsystem's library exists: each links what it uses, and lumora_layers (a
# build step every subsystem waits for) fails the build when a file includes a folder its
# subsystem does not use, an inner header of the PC model or anything of the host.
# STANDALONE folders (deweave) may include only themselves and what they use, no PC.
function(lumora_link_subsystems)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "SUBSYSTEMS;STANDALONE;PC_PUBLIC")
  set(config ${PROJECT_BINARY_DIR}/layers_config.cmake)
  set(text "set(SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")\nset(SUBSYSTEMS \"${arg_SUBSYSTEMS};${arg_STANDALONE}\")\n")
  string(APPEND text "set(STANDALONE \"${arg_STANDALONE}\")\nset(PC_PUBLIC \"${arg_PC_PUBLIC}\")\n")
  set(checked_files)
  foreach(name IN LISTS arg_SUBSYSTEMS arg_STANDALONE)
    get_property(uses GLOBAL PROPERTY lumora_uses_${name})
    if(TARGET lumora_${name})
      get_target_property(kind lumora_${name} TYPE)
      set(scope PUBLIC)
      if(kind STREQUAL "INTERFACE_LIBRARY")
        set(scope INTERFACE)
      endif()
      foreach(used IN LISTS uses)
        if(TARGET lumora_${used})
          target_link_libraries(lumora_${name} ${scope} lumora_${used})
        endif()
      endforeach()
    endif()
    string(APPEND text "set(USES_${name} \"${uses}\")\n")
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp
         ${PROJECT_SOURCE_DIR}/src/${name}/*.h)
    list(APPEND checked_files ${files})
  endforeach()
  file(CONFIGURE OUTPUT ${config} CONTENT "${text}" @ONLY)
  set(stamp ${PROJECT_BINARY_DIR}/layers.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DCONFIG=${config} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${checked_files} ${config} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that no include climbs a layer")
  add_custom_target(lumora_layers DEPENDS ${stamp})
endfunction()

# A GoogleTest executable from every .cpp in tests/<dir>; each case is a test of its own,
# named <dir>.<Suite>.<Case>, so that `ctest -R` finds one. The cases are listed when ctest
# runs (not at every build) and again only after the executable changed.
function(lumora_test_suite dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${dir} ${sources})
  target_link_libraries(test_${dir} PRIVATE ${ARGN} lumora_test_support GTest::gtest GTest::gtest_main)
  # Fixtures shared by several suites: #include "common/xyz.h".
  target_include_directories(test_${dir} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${dir} PRIVATE
    LUMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LUMORA_BINARY_DIR="${PROJECT_BINARY_DIR}"
    LUMORA_SHARED_DIR="${PROJECT_SOURCE_DIR}/../shared")
  gtest_discover_tests(test_${dir} TEST_PREFIX "${dir}." NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LUMORA_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
