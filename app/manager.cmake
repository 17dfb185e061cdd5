# The tree manager and its style window, built into the window library.
#  - velmora_managerstyle: the manager style values, their settings keys, the
#    built-in pictures and the grid and box arithmetic (Qt Gui only);
#  - velmora_stylecontrols: the editing controls of the style windows
#    (colour panel, colour drop-down, gradient editor, font list);
#  - the manager's windows themselves go into velmora_app.
add_library(velmora_managerstyle STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ManagerStyle.cpp ${CMAKE_CURRENT_LIST_DIR}/ManagerStyle.h
  ${CMAKE_SOURCE_DIR}/resources/manager/manager.qrc
)
target_include_directories(velmora_managerstyle PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velmora_managerstyle PUBLIC velmora_treestyle velmora_settings velmora_store Qt6::Gui)

add_library(velmora_stylecontrols STATIC
  ${CMAKE_CURRENT_LIST_DIR}/StyleControls.cpp ${CMAKE_CURRENT_LIST_DIR}/StyleControls.h
)
target_include_directories(velmora_stylecontrols PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velmora_stylecontrols PUBLIC velmora_treestyle velmora_store Qt6::Widgets)

target_sources(velmora_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TreeRect.cpp ${CMAKE_CURRENT_LIST_DIR}/TreeRect.h
  ${CMAKE_CURRENT_LIST_DIR}/NewTreeRect.cpp ${CMAKE_CURRENT_LIST_DIR}/NewTreeRect.h
  ${CMAKE_CURRENT_LIST_DIR}/TreeManager.cpp ${CMAKE_CURRENT_LIST_DIR}/TreeManager.h
  ${CMAKE_CURRENT_LIST_DIR}/ManagerStyleFrm.cpp ${CMAKE_CURRENT_LIST_DIR}/ManagerStyleFrm.h
)
target_link_libraries(velmora_app PUBLIC velmora_managerstyle velmora_stylecontrols velmora_gedcom velmora_imaging)
