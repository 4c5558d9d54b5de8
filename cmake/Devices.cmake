# The virtual printer and plotter (src/devices/): the printer and plotter streams interpreted as
# the devices would and laid on pages, written as PDF, PNG or SVG with cairo (Debian
# libcairo2-dev). The library curvador_devices stands on the code page and the stroked font's
# tables (src/platform/characters/), the PNG writer (src/platform/png/) and the operating system's
# room (src/platform/system/: the naming rule of device files, device_files.h, and the reading of
# inputs, input_files.h), and on nothing else of the program (its line in the top-level
# CMakeLists.txt).
# The program loads them as the module curvador-devices.so (src/devices/module.cpp) only when a
# port target names a virtual device, so that no other run maps cairo.
#
# The module holds the devices' objects and cairo; the glyph tables, the code page and the
# platform layer are the program's own (one copy of each in the process). Its entry implements
# the port targets' VirtualDeviceFactory (src/platform/ports/virtual_devices.h); the top-level
# CMakeLists.txt makes it once curvador_devices exists.
#
# Included from the top-level CMakeLists.txt before the parts are declared: it finds cairo.

find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
