# Every library the suite builds on, found once for all targets.
find_package(Threads REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale)
# libyuv: SIMD colour conversion and row filtering for the video blits.
# Debian's package ships no pkg-config file, so it is found by hand.
find_path(LIBYUV_INCLUDE_DIR libyuv.h REQUIRED)
find_library(LIBYUV_LIBRARY yuv REQUIRED)
add_library(Orvo::libyuv UNKNOWN IMPORTED)
set_target_properties(Orvo::libyuv PROPERTIES IMPORTED_LOCATION ${LIBYUV_LIBRARY} INTERFACE_INCLUDE_DIRECTORIES
                                                                                   ${LIBYUV_INCLUDE_DIR})
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
# The layer watches Qt's X connection (libxcb, and Xlib, which Qt opens it
# with) from inside Qt's glib event loop, so that a lost display closes the
# programs the ordinary way.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb x11)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
find_package(JPEG REQUIRED)
find_package(OpenSSL REQUIRED)
if(ORVO_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # cpp-httplib's defines change its class layout: take them from pkg-config.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
