# Read by cpack when it packs: a Debian package never updates itself, so a build that would
# (LUMETH_SELF_UPDATE on) is not packed as a .deb.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_LUMETH_SELF_UPDATE)
  message(FATAL_ERROR "a .deb is packed only from a build configured with -DLUMETH_SELF_UPDATE=OFF")
endif()
