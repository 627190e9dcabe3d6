# Writes the resource collection of the library (stock icons and the
# toolkit's attribution pages) from the files Debian installs:
#   varnel_write_bundle(<qrc file>)
# The icons come from tango-icon-theme, the pages from qtbase5-doc-html and
# qtsvg5-doc-html.

set(VARNEL_TANGO_DIR /usr/share/icons/Tango/scalable CACHE PATH "Tango's scalable icons")
set(VARNEL_QT_DOC_DIR /usr/share/qt5/doc CACHE PATH "The toolkit's HTML documentation")

function(varnel_write_bundle qrc)
  set(body "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")

  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/icons.txt lines REGEX "^[^#]")
  foreach(line IN LISTS lines)
    string(REPLACE " " ";" words "${line}")
    list(GET words 0 name)
    list(GET words -1 drawn)
    file(GLOB found ${VARNEL_TANGO_DIR}/*/${drawn}.svg)
    if(NOT found)
      message(FATAL_ERROR "icon ${drawn}.svg not found under ${VARNEL_TANGO_DIR}: "
                          "install tango-icon-theme (scripts/install-deps)")
    endif()
    list(GET found 0 file)
    string(APPEND body "  <file alias=\"icons/${name}.svg\">${file}</file>\n")
  endforeach()

  # The pages link each other by bare file name, so they lie side by side.
  set(pages)
  foreach(module qtcore qtgui qtsvg qtdbus)
    set(index ${VARNEL_QT_DOC_DIR}/${module}/${module}-index.html)
    if(NOT EXISTS ${index})
      message(FATAL_ERROR "${index} not found: install qtbase5-doc-html and qtsvg5-doc-html "
                          "(scripts/install-deps)")
    endif()
    file(GLOB attributions ${VARNEL_QT_DOC_DIR}/${module}/${module}-attribution-*.html)
    list(APPEND pages ${index} ${attributions})
  endforeach()
  list(SORT pages)
  foreach(page IN LISTS pages)
    get_filename_component(name ${page} NAME)
    string(APPEND body "  <file alias=\"attr5/${name}\">${page}</file>\n")
  endforeach()
  foreach(sheet offline.css offline-simple.css)
    string(APPEND body
           "  <file alias=\"attr5/style/${sheet}\">${VARNEL_QT_DOC_DIR}/qtcore/style/${sheet}</file>\n")
  endforeach()

  string(APPEND body "</qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${qrc} CONTENT "${body}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/icons.txt)
endfunction()
