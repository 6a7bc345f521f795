# One static library per program subsystem, from every .cpp in its folder.
# The program reaches the machine only through the PC model.
function(lumora_subsystem name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  if(sources)
    add_library(lumora_${name} STATIC ${sources})
    target_include_directories(lumora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(lumora_${name} PUBLIC lumora_pc)
  else()
    add_library(lumora_${name} INTERFACE)
    target_include_directories(lumora_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(lumora_${name} INTERFACE lumora_pc)
  endif()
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
