# What `cmake --install` puts under the prefix: the server file, the platform library and the host
# interface headers with a package configuration for a host project's find_package, the reference
# host and ddhost.
include(CMakePackageConfigHelpers)

# The host interfaces as a host project sees them: headers only, on the platform library.
add_library(interfaces INTERFACE)
target_link_libraries(interfaces INTERFACE platform)
target_include_directories(platform PUBLIC $<INSTALL_INTERFACE:${DD_INCLUDE_DIR}>)

# Installed programs and the server find their libraries beside or below them.
set_target_properties(platform refhost VornOstraH7C3D0801 PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(ddhost PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

install(TARGETS platform interfaces VornOstraH7C3D0801 EXPORT VornOstraH7C3D0801Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development)
install(TARGETS refhost LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS ddhost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The folders keep their names below the include folder, as the includes spell them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR}/host
        DESTINATION ${DD_INCLUDE_DIR} FILES_MATCHING PATTERN "*.h")

install(EXPORT VornOstraH7C3D0801Targets NAMESPACE VornOstraH7C3D0801::
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VornOstraH7C3D0801)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/VornOstraH7C3D0801Config.cmake.in
                              ${CMAKE_BINARY_DIR}/VornOstraH7C3D0801Config.cmake
                              INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VornOstraH7C3D0801)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/VornOstraH7C3D0801ConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/VornOstraH7C3D0801Config.cmake
              ${CMAKE_BINARY_DIR}/VornOstraH7C3D0801ConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/VornOstraH7C3D0801)
