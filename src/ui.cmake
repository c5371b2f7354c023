# The editor window: Qt Widgets on top of the core library.
find_package(Qt6 REQUIRED COMPONENTS Widgets PdfWidgets)
# The receiver password lives in the desktop's secret store.
find_package(Qt6Keychain REQUIRED)

file(GLOB VELMORA_UI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/ui/*/*.cpp)

add_library(velmora_ui STATIC ${VELMORA_UI_SOURCES})
set_target_properties(velmora_ui PROPERTIES AUTOMOC ON)
target_link_libraries(velmora_ui PUBLIC velmora_core Qt6::Widgets Qt6::PdfWidgets Qt6Keychain::Qt6Keychain)

# libcurl and libssh are loaded when the receiver is first reached (app/LazyCurl.cpp, app/LazySsh.cpp):
# the program links only the libraries it calls into, so that they stay out of its start.
add_executable(velmora app/main.cpp app/LazyCurl.cpp app/LazySsh.cpp)
target_link_libraries(velmora PRIVATE velmora_ui ${CMAKE_DL_LIBS})
target_link_options(velmora PRIVATE LINKER:--as-needed)
set_target_properties(velmora PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELMORA_BIN_DIR})
add_dependencies(velmora velmora_data)

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
