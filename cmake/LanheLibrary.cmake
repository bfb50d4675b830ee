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
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A program module: a shared library of our own the program loads on first
# use, by full path from LANHE_MODULE_DIR (the same relative to bin/ in a build
# and an installation). It exports only its entry point and must resolve every
# name itself, since it is loaded locally and sees nothing of the program
# (sanitizer builds leave the runtime's names to the executable). Whatever
# links NEEDED_BY gets the module built beside it.
function(lanhe_program_module name)
  cmake_parse_arguments(ARG "" "NEEDED_BY" "SOURCES;LINK" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${LANHE_MODULE_DIR})
  target_link_options(${name} PRIVATE -Wl,-z,noexecstack)
  if(NOT LANHE_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,-z,defs)
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION ${LANHE_MODULE_DIR})
  add_dependencies(${ARG_NEEDED_BY} ${name})
endfunction()

# The static library a module is made from (and the tests link): position-
# independent, its names hidden.
function(lanhe_module_core name)
  lanhe_folder_library(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES
    POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
