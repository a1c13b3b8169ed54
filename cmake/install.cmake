# What `cmake --install` puts under the prefix: the server file, the platform library and the host
# interface headers with a package configuration for a host project's find_package, and ddhost
# (which carries the reference host).
include(CMakePackageConfigHelpers)

# The host interfaces as a host project sees them: headers only, on the platform library.
add_library(interfaces INTERFACE)
target_link_libraries(interfaces INTERFACE platform)
target_compile_features(interfaces INTERFACE cxx_std_20)
target_include_directories(platform PUBLIC $<INSTALL_INTERFACE:${DD_INCLUDE_DIR}>)

# Installed programs and the server find their libraries beside or below them.
set_target_properties(platform VornOstraH7C3D0801 PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(ddhost PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

install(TARGETS platform interfaces VornOstraH7C3D0801 EXPORT VornOstraH7C3D0801Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development)
install(TARGETS ddhost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/tools/ddhost/ddhost-device.json DESTINATION ${CMAKE_INSTALL_BINDIR})
# The headers a host includes: the host interfaces (all of host/), the class registry its
# classes go into, and the platform headers these include. What only the server uses stays behind
# (the error barrier and the flag resets in engines/, the registration store, the module's own
# file); the package test compiles each installed header alone and links it.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/host/ DESTINATION ${DD_INCLUDE_DIR}/host FILES_MATCHING PATTERN "*.h")
set(DD_PLATFORM_HEADERS registry.h picture.h keyed_collection.h variant.h comptr.h unknown.h bstr.h guid.h status.h)
list(TRANSFORM DD_PLATFORM_HEADERS PREPEND ${CMAKE_SOURCE_DIR}/platform/)
install(FILES ${DD_PLATFORM_HEADERS} DESTINATION ${DD_INCLUDE_DIR}/platform)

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
