# One static library per source folder: every .cpp in the folder (not in its
# subfolders) belongs to it, so adding a file needs no edit here.
function(lanhe_folder_library name)
  cmake_parse_arguments(ARG "" "" "LINK;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# One GoogleTest program per test folder, each test a CTest case run headless.
function(lanhe_folder_tests name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE lanhe_testsupport ${ARG_LINK})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    # One value per property: the discovery step splits a list of variables.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "LANHE_TEST_DATA=set:${CMAKE_SOURCE_DIR}/tests/data")
endfunction()

# A program module must resolve every name itself: it is loaded locally, so
# it sees nothing of the program. (Sanitizer builds leave the runtime's names
# to the executable.)
function(lanhe_module_link_options name)
  target_link_options(${name} PRIVATE -Wl,-z,noexecstack)
  if(NOT LANHE_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,-z,defs)
  endif()
endfunction()
