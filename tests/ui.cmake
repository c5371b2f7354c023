# Window tests: QtTest, one executable per file, run on the offscreen platform with scripted dialogs.
find_package(Qt6 REQUIRED COMPONENTS Test)

# The receiver window tests start the receiver tests' servers (pyftpdlib, busybox telnetd, the
# scripted peer) through the same support code.
add_library(velmora_ui_test_support STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/support/ScriptedInteraction.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/support/EditorFixture.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/support/WindowChecks.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/support/ReceiverWindow.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/receiver/ReceiverTestSupport.cpp)
target_include_directories(velmora_ui_test_support PUBLIC
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/support ${CMAKE_CURRENT_SOURCE_DIR}/support ${CMAKE_CURRENT_SOURCE_DIR}/receiver)
target_link_libraries(velmora_ui_test_support PUBLIC velmora_ui velmora_manual Qt6::Test)
target_compile_definitions(velmora_ui_test_support PUBLIC
  VELMORA_TEST_DATA="${VELMORA_TEST_DATA}"
  VELMORA_CORPUS="${VELMORA_CORPUS}"
  VELMORA_SOURCE_DATA="${PROJECT_SOURCE_DIR}/data"
  VELMORA_RECEIVER_TESTS="${CMAKE_CURRENT_SOURCE_DIR}/receiver"
  VELMORA_EDITOR="$<TARGET_FILE:velmora>")
add_dependencies(velmora_ui_test_support velmora)

file(GLOB VELMORA_UI_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*Test.cpp)
foreach(source ${VELMORA_UI_TESTS})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE velmora_ui_test_support)
  add_test(NAME ui.${name} COMMAND ${name})
  set_tests_properties(ui.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()

# F1 in a program that, like velmora, has the documentation window as a module: the test runs from
# a folder of its own, with the module beside it as the program has it.
add_executable(ManualModuleTest ${CMAKE_CURRENT_SOURCE_DIR}/ui/module/ManualModuleTest.cpp
                                ${CMAKE_CURRENT_SOURCE_DIR}/ui/support/ScriptedInteraction.cpp
                                ${CMAKE_CURRENT_SOURCE_DIR}/ui/support/EditorFixture.cpp)
set_target_properties(ManualModuleTest PROPERTIES AUTOMOC ON ENABLE_EXPORTS ON
                                                  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/module-test)
target_include_directories(ManualModuleTest PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ui/support ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(ManualModuleTest PRIVATE velmora_ui Qt6::Test)
target_link_options(ManualModuleTest PRIVATE LINKER:--as-needed)
target_compile_definitions(ManualModuleTest PRIVATE VELMORA_MANUAL_AS_MODULE
  VELMORA_TEST_DATA="${VELMORA_TEST_DATA}" VELMORA_CORPUS="${VELMORA_CORPUS}"
  VELMORA_SOURCE_DATA="${PROJECT_SOURCE_DIR}/data")
add_dependencies(ManualModuleTest velmora-manual)
add_custom_command(TARGET ManualModuleTest POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:velmora-manual> ${CMAKE_BINARY_DIR}/module-test/velmora-manual.so)
add_test(NAME ui.ManualModuleTest COMMAND ManualModuleTest)
set_tests_properties(ui.ManualModuleTest PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
# Neither that test nor the program names Qt PDF among the libraries loaded at its start.
foreach(program velmora ManualModuleTest)
  add_test(NAME ${program}_starts_without_qt_pdf
    COMMAND sh -c "readelf -d \"$1\" | grep NEEDED | grep -q Pdf && exit 1; readelf -d \"$1\" | grep -q NEEDED"
            sh $<TARGET_FILE:${program}>)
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
