# Window tests: QtTest, one executable per file, run on the offscreen platform with scripted dialogs.
find_package(Qt6 REQUIRED COMPONENTS Test)

# The receiver window tests start the receiver tests' servers (pyftpdlib, busybox telnetd, the
# scripted peer) through the same support code.
add_library(velmora_ui_test_support STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/support/ScriptedInteraction.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/support/EditorFixture.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/support/ReceiverWindow.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/receiver/ReceiverTestSupport.cpp)
target_include_directories(velmora_ui_test_support PUBLIC
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/support ${CMAKE_CURRENT_SOURCE_DIR}/support ${CMAKE_CURRENT_SOURCE_DIR}/receiver)
target_link_libraries(velmora_ui_test_support PUBLIC velmora_ui Qt6::Test)
target_compile_definitions(velmora_ui_test_support PUBLIC
  VELMORA_TEST_DATA="${VELMORA_TEST_DATA}"
  VELMORA_CORPUS="${VELMORA_CORPUS}"
  VELMORA_SOURCE_DATA="${PROJECT_SOURCE_DIR}/data"
  VELMORA_RECEIVER_TESTS="${CMAKE_CURRENT_SOURCE_DIR}/receiver")

file(GLOB VELMORA_UI_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*Test.cpp)
foreach(source ${VELMORA_UI_TESTS})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE velmora_ui_test_support)
  add_test(NAME ui.${name} COMMAND ${name})
  set_tests_properties(ui.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()

# Not a test: makes the pictures of the user manuals (scripts/manual-images.sh).
add_executable(velmora_manual_images ${CMAKE_CURRENT_SOURCE_DIR}/ui/tools/ManualImages.cpp)
target_link_libraries(velmora_manual_images PRIVATE velmora_ui_test_support)

# The built manuals: the test reads them from Doc/ beside the program and their sources.
target_compile_definitions(ManualTest PRIVATE
  VELMORA_MANUAL_DIR="${VELMORA_BIN_DIR}/Doc"
  VELMORA_MANUAL_SOURCES="${PROJECT_SOURCE_DIR}/docs/manual")
add_dependencies(ManualTest velmora_manuals)

# The Debian package, installed into an empty root and started from there.
add_test(NAME package_install
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/package_install.sh ${CMAKE_BINARY_DIR} ${VELMORA_CORPUS})
