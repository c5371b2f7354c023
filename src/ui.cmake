# The editor window: Qt Widgets on top of the core library.
find_package(Qt6 REQUIRED COMPONENTS Widgets PdfWidgets)
# The receiver password lives in the desktop's secret store.
find_package(Qt6Keychain REQUIRED)

file(GLOB VELMORA_UI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/*/*.cpp)
# The documentation window with the PDF viewer is a module of its own (see ui/doc/ManualOpener.h).
set(VELMORA_MANUAL_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui/doc/ManualWindow.cpp)
list(REMOVE_ITEM VELMORA_UI_SOURCES ${VELMORA_MANUAL_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/ui/doc/ManualModule.cpp)

add_library(velmora_ui STATIC ${VELMORA_UI_SOURCES})
set_target_properties(velmora_ui PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_ui PUBLIC velmora_core Qt6::Widgets Qt6Keychain::Qt6Keychain ${CMAKE_DL_LIBS})

# The documentation window linked in, for the window tests.
add_library(velmora_manual STATIC ${VELMORA_MANUAL_SOURCES})
set_target_properties(velmora_manual PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_manual PUBLIC velmora_ui Qt6::PdfWidgets)

# The documentation window as the program loads it on the first F1: it calls into the program
# (texts, window placement, program folder), which exports its symbols for it.
add_library(velmora-manual MODULE ${VELMORA_MANUAL_SOURCES} ui/doc/ManualModule.cpp)
set_target_properties(velmora-manual PROPERTIES AUTOMOC ON PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${VELMORA_BIN_DIR})
target_include_directories(velmora-manual PRIVATE $<TARGET_PROPERTY:velmora_core,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(velmora-manual PRIVATE Qt6::Widgets Qt6::PdfWidgets)
install(TARGETS velmora-manual LIBRARY DESTINATION ${VELMORA_INSTALL_MODULEDIR})

# libcurl and libssh are loaded when the receiver is first reached (app/LazyCurl.cpp, app/LazySsh.cpp):
# the program links only the libraries it calls into, so that they stay out of its start.
add_executable(velmora app/main.cpp app/LazyCurl.cpp app/LazySsh.cpp)
target_link_libraries(velmora PRIVATE velmora_ui ${CMAKE_DL_LIBS})
target_link_options(velmora PRIVATE LINKER:--as-needed)
set_target_properties(velmora PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELMORA_BIN_DIR} ENABLE_EXPORTS ON)
add_dependencies(velmora velmora_data velmora-manual)

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
