# Shared settings for every target of the project, and the small functions that folders use to
# declare their library, tests, benchmarks and fuzz targets.

add_library(tv_options INTERFACE)
target_compile_features(tv_options INTERFACE cxx_std_20)
target_include_directories(tv_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(tv_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(TV_WERROR)
  target_compile_options(tv_options INTERFACE -Werror)
endif()

# The hardening Debian builds its packages with (dpkg-buildflags with hardening=+all on Debian 12):
# the stack protector, format checks, fortified C library calls and read-only relocations bound at
# start; the compilers there make position-independent programs by default. Fortified calls need
# the optimizer, so builds without it go without them; the sanitizer build goes without all of it,
# since fortified calls would pass by the sanitizers' own checks.
option(TV_HARDENING "Build with the Debian hardening flags" ON)
if(TV_HARDENING AND NOT TV_SANITIZE)
  target_compile_options(tv_options INTERFACE -fstack-protector-strong -Wformat
                                              -Werror=format-security)
  target_compile_definitions(tv_options INTERFACE
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  target_link_options(tv_options INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()

if(TV_SANITIZE)
  set(_tv_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_tv_san})
  add_link_options(-fsanitize=address,undefined)
  if(TV_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()

# tv_library(<target> SOURCES ... [PUBLIC ...] [PRIVATE ...])
function(tv_library name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(NOT A_SOURCES)
    # A library whose sources are still to come links like one, so that its users configure.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tv_options ${A_PUBLIC})
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC tv_options ${A_PUBLIC} PRIVATE ${A_PRIVATE})
endfunction()

# tv_tests(<target> SOURCES ... LIBS ... [QT] [LABELS ...])
# One executable per folder. With QT the tests run inside a QApplication on the offscreen platform
# (tests/support/QtTestMain.cpp); otherwise GTest's main is linked.
function(tv_tests name)
  cmake_parse_arguments(A "QT" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  if(A_QT)
    if(NOT TARGET tv_qt_test_main)
      add_library(tv_qt_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/QtTestMain.cpp
                                         ${PROJECT_SOURCE_DIR}/tests/support/Keyboard.h)
      target_link_libraries(tv_qt_test_main PUBLIC tv_options GTest::gtest Qt6::Widgets Qt6::Test)
      # The tests' shared helpers: #include "support/Keyboard.h".
      target_include_directories(tv_qt_test_main PUBLIC ${PROJECT_SOURCE_DIR}/tests)
    endif()
    target_link_libraries(${name} PRIVATE tv_options ${A_LIBS} tv_qt_test_main GTest::gtest
                                          GTest::gmock Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE tv_options ${A_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE TV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${A_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()

# tv_bench(<target> SOURCES ... LIBS ...)
function(tv_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE tv_options ${A_LIBS} benchmark::benchmark)
endfunction()

# tv_fuzzer(<target> SOURCES ... LIBS ...)
# The committed seed corpus is fuzz/<folder>/corpus/<target>/, crash reproducers
# fuzz/<folder>/crashes/<target>/. ./test reads the manifest written here to find them.
function(tv_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE tv_options ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY TV_FUZZERS
    "$<TARGET_FILE:${name}> ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name} ${CMAKE_CURRENT_SOURCE_DIR}/crashes/${name}")
endfunction()

function(tv_write_fuzz_manifest)
  get_property(lines GLOBAL PROPERTY TV_FUZZERS)
  list(JOIN lines "\n" text)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz_targets.txt CONTENT "${text}\n")
endfunction()
