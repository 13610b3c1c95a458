# qml_runtime_packages(<out-var> <qml-root>)
# The Debian packages that hold the QML modules the files under <qml-root>
# import, directly or through other modules: qmlimportscanner resolves the
# imports against Qt's QML folder, dpkg-query names the owner of each
# module's qmldir. Modules of our own (not installed) are skipped.
function(qml_runtime_packages out root)
  set(qml_dir ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML})
  find_program(QMLIMPORTSCANNER qmlimportscanner
    PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} NO_DEFAULT_PATH REQUIRED)
  execute_process(COMMAND ${QMLIMPORTSCANNER} -rootPath ${root} -importPath ${qml_dir}
    OUTPUT_VARIABLE imports RESULT_VARIABLE failed TIMEOUT 60)
  if(failed)
    message(FATAL_ERROR "qmlimportscanner failed on ${root}: ${failed}")
  endif()
  set(qmldirs "")
  string(JSON count LENGTH "${imports}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON path ERROR_VARIABLE no_path GET "${imports}" ${i} path)
    if(NOT no_path AND EXISTS ${path}/qmldir)
      list(APPEND qmldirs ${path}/qmldir)
    endif()
  endforeach()
  execute_process(COMMAND ${DPKG_QUERY} --search ${qmldirs}
    OUTPUT_VARIABLE owners RESULT_VARIABLE failed TIMEOUT 60)
  if(failed)
    message(FATAL_ERROR "dpkg-query cannot name the owners of the QML modules: ${failed}")
  endif()
  # Lines "package:arch: /path/qmldir".
  string(REGEX MATCHALL "[^\n:]+(:[a-z0-9]+)?: /[^\n]*" lines "${owners}")
  set(packages "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^([^:]+).*" "\\1" package "${line}")
    list(APPEND packages ${package})
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(SORT packages)
  set(${out} ${packages} PARENT_SCOPE)
endfunction()
