# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -P EmbedBytes.cmake
# Writes the input file's bytes as the C++ array declared in RippleBytes.h.
get_filename_component(name "${INPUT}" NAME)
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR count "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${name}; do not edit.\n"
  "#include \"shell/ripple/RippleBytes.h\"\n\n"
  "const unsigned char RippleLibraryBytes[] = {\n${bytes}};\n"
  "const std::size_t RippleLibraryByteCount = ${count};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
