# Compiles the wrapper's record header for the 32-bit and 64-bit ARM targets
# (and both x86 flavours) so its static_asserts hold every build, not only
# the one of this machine. Only the compiler's own freestanding headers are
# used, so no target sysroot is needed.
#   cmake -DCLANGXX=... -DHEADER_DIR=... -DWORK_DIR=... -P CheckRecordAbi.cmake
file(MAKE_DIRECTORY "${WORK_DIR}/shim")
file(WRITE "${WORK_DIR}/shim/cstddef" "#include <stddef.h>\n")
file(WRITE "${WORK_DIR}/shim/cstdint" "#include <stdint.h>\n")
file(WRITE "${WORK_DIR}/abi.cpp" "#include <grabwire/GrabwireTypes.h>\nint main() { return 0; }\n")
foreach(target armv7-linux-gnueabihf aarch64-linux-gnu i386-linux-gnu x86_64-linux-gnu)
  execute_process(
    COMMAND "${CLANGXX}" --target=${target} -std=c++17 -ffreestanding -nostdinc++ -nostdlibinc
            -I "${WORK_DIR}/shim" -I "${HEADER_DIR}" -fsyntax-only "${WORK_DIR}/abi.cpp"
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "record layout check failed for ${target}:\n${errors}")
  endif()
  message(STATUS "${target}: record sizes and offsets hold")
endforeach()
