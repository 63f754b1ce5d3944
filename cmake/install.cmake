# Installs the library with its headers, both programs, and a CMake package so
# that another project can write find_package(Devedizu) and link
# Devedizu::Devedizu.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The console layer travels along: the library's stopwatch writes through it.
install(TARGETS Devedizu console
        EXPORT DevedizuTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY Devedizu/include/Devedizu DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS Doderavu mapping RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(DEVEDIZU_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Devedizu)
install(EXPORT DevedizuTargets NAMESPACE Devedizu:: DESTINATION ${DEVEDIZU_CMAKE_DIR})
configure_package_config_file(cmake/DevedizuConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/DevedizuConfig.cmake
                              INSTALL_DESTINATION ${DEVEDIZU_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/DevedizuConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/DevedizuConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/DevedizuConfigVersion.cmake
        DESTINATION ${DEVEDIZU_CMAKE_DIR})
