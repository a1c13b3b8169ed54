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
# The headers a host includes: the host interfaces with their codes and class identifiers, the
# class registry its classes go into, and the platform headers these include. What only the server
# uses stays behind (the error barrier, the flag resets, the registration store, the module's own
# file); the package test compiles each installed header alone and links it.
set(DD_HOST_HEADERS
  host/attrs.h host/classes.h host/codes.h host/core.h host/fwd.h host/methods.h host/server.h
  platform/registry.h platform/picture.h platform/keyed_collection.h platform/variant.h
  platform/comptr.h platform/unknown.h platform/bstr.h platform/guid.h platform/status.h)
# The folders keep their names below the include folder, as the includes spell them.
foreach(header IN LISTS DD_HOST_HEADERS)
  cmake_path(GET header PARENT_PATH folder)
  install(FILES ${CMAKE_SOURCE_DIR}/${header} DESTINATION ${DD_INCLUDE_DIR}/${folder})
endforeach()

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
