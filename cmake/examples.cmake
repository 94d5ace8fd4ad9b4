# The program that makes examples/demo.strdef, and a target that remakes the committed file:
#   cmake --build build --target demo_strdef
add_executable(make_demo ${CMAKE_SOURCE_DIR}/examples/make_demo.cpp)
target_link_libraries(make_demo PRIVATE quorvel_core)
add_custom_target(demo_strdef
    COMMAND make_demo ${CMAKE_SOURCE_DIR}/examples/demo.strdef
    DEPENDS make_demo
    COMMENT "Remaking examples/demo.strdef")

# The test that the committed example is what make_demo makes runs the program.
if(TARGET files_demo_test)
  target_compile_definitions(files_demo_test PRIVATE MAKE_DEMO_PATH="$<TARGET_FILE:make_demo>")
  add_dependencies(files_demo_test make_demo)
endif()
