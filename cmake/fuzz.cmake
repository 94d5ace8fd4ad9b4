# Fuzz targets (libFuzzer with AddressSanitizer and UBSan), only with -DQUORVEL_FUZZ=ON and clang:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQUORVEL_FUZZ=ON \
#       -DQUORVEL_BUILD_APP=OFF -DQUORVEL_BUILD_BENCH=OFF
#   cmake --build build-fuzz --target fuzz_targets
# Each fuzz/<name>.cpp becomes the program fuzz_<name>, built against its own copy of the core
# library compiled with the fuzzer's coverage instrumentation. Seeds: fuzz/corpus/<name>/.
# `./test` runs each target for a fixed number of runs through scripts/fuzz-long.sh, which also
# finds a clang that links libFuzzer when CC/CXX are not set; run alone, it runs them longer.
option(QUORVEL_FUZZ "Build the libFuzzer targets in fuzz/" OFF)

if(QUORVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUORVEL_FUZZ needs clang with libFuzzer (CC=clang CXX=clang++)")
  endif()

  # Deferred to the end of the top-level file, so that every other cmake/*.cmake has added its
  # dependencies to quorvel_core before they are copied here.
  function(quorvel_add_fuzz_targets)
    set(flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
    get_target_property(core_sources quorvel_core SOURCES)
    get_target_property(core_libs quorvel_core LINK_LIBRARIES)
    get_target_property(core_includes quorvel_core INCLUDE_DIRECTORIES)

    add_library(quorvel_core_fuzz STATIC ${core_sources})
    target_include_directories(quorvel_core_fuzz PUBLIC ${core_includes})
    target_link_libraries(quorvel_core_fuzz PUBLIC ${core_libs})
    target_compile_options(quorvel_core_fuzz PUBLIC ${flags} -fsanitize=fuzzer-no-link)
    target_link_options(quorvel_core_fuzz PUBLIC -fsanitize=address,undefined)

    add_custom_target(fuzz_targets)
    file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
    foreach(src ${fuzz_sources})
      get_filename_component(name ${src} NAME_WE)
      add_executable(fuzz_${name} ${src})
      target_link_libraries(fuzz_${name} PRIVATE quorvel_core_fuzz)
      target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
      target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
      add_dependencies(fuzz_targets fuzz_${name})
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quorvel_add_fuzz_targets)
endif()
