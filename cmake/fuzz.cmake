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

  # The core's sources and libraries come from the top-level file (QUORVEL_CORE_SOURCES,
  # QUORVEL_CORE_LIBRARIES), compiled once more here with the fuzzer's instrumentation.
  function(quorvel_add_fuzz_targets)
    set(flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
    add_library(quorvel_core_fuzz STATIC ${QUORVEL_CORE_SOURCES})
    target_include_directories(quorvel_core_fuzz PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated
                               ${GETTEXTPO_INCLUDE_DIR})
    target_link_libraries(quorvel_core_fuzz PUBLIC ${QUORVEL_CORE_LIBRARIES})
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
  quorvel_add_fuzz_targets()
endif()
