# Installs the library with its headers, a CMake package (find_package
# (Devedizu), then link Devedizu::Devedizu), a pkg-config file and both
# programs. Every path put in the prefix carries the package's name.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The console layer travels along as libDevedizuConsole: the library's
# stopwatch writes through it.
install(TARGETS Devedizu console
        EXPORT DevedizuTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY Devedizu/include/Devedizu ${PROJECT_BINARY_DIR}/Devedizu/include/Devedizu
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The programs are not commands for everyone's path: they go to the package's
# own directory, and find the shared libraries from there.
set(DEVEDIZU_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/Devedizu)
file(RELATIVE_PATH DEVEDIZU_PROGRAM_TO_LIB /prefix/${DEVEDIZU_PROGRAM_DIR} /prefix/${CMAKE_INSTALL_LIBDIR})
set_target_properties(Doderavu mapping PROPERTIES INSTALL_RPATH "$ORIGIN/${DEVEDIZU_PROGRAM_TO_LIB}")
install(TARGETS Doderavu mapping RUNTIME DESTINATION ${DEVEDIZU_PROGRAM_DIR})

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

# pkg-config: the prefix is found from where the file lies, so that the
# install can go to any prefix. A static library needs the console layer on
# the link line too; a shared one names it itself.
file(RELATIVE_PATH DEVEDIZU_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
if(BUILD_SHARED_LIBS)
  set(DEVEDIZU_PC_LIBS "-lDevedizu")
  set(DEVEDIZU_PC_LIBS_PRIVATE "-lDevedizuConsole")
else()
  set(DEVEDIZU_PC_LIBS "-lDevedizu -lDevedizuConsole")
  set(DEVEDIZU_PC_LIBS_PRIVATE "")
endif()
configure_file(cmake/devedizu.pc.in ${CMAKE_CURRENT_BINARY_DIR}/devedizu.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/devedizu.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
