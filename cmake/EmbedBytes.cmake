# cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DFUNCTION=NAME -P EmbedBytes.cmake
# Writes a C++ source whose function NAME() returns FILE's bytes as a std::string_view,
# so the programs carry the file without reading it at run time.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "EmbedBytes: ${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.new" "// Made at build time from ${INPUT}; do not edit.\n"
  "#include <string_view>\n\n"
  "namespace {\nconstexpr unsigned char kBytes[] = {\n${bytes}\n};\n}\n\n"
  "std::string_view ${FUNCTION}()\n{\n"
  "    return {reinterpret_cast<const char*>(kBytes), sizeof kBytes};\n}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
