# SPDX-License-Identifier: GPL-3.0-or-later
# The flags a Debian package is built with (what dpkg-buildflags gives with hardening=+all):
# stack protector, checked string and memory calls, read-only relocations bound at start. None of
# these touches floating-point code generation. Left out of the sanitizer and fuzzing builds, whose own
# instrumentation they would only get in the way of.
option(SERIX_HARDENING "Build with Debian's hardening flags" ON)
if(SERIX_HARDENING AND NOT SERIX_SANITIZE AND NOT SERIX_BUILD_FUZZ)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # The checked calls need optimisation; a Debug build would only warn that it has none.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
