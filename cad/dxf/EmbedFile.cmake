# Writes a C++ source that defines `std::string_view <FUNCTION>()` over the bytes of a file, so
# that a data file is compiled into the program (host and cross builds alike):
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DHEADER=<include> -DNAMESPACE=<ns> -DFUNCTION=<name> -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# One source line per line of the file, so that the generated source stays readable.
string(REPLACE "'\\x0a'," "'\\x0a',\n" bytes "${bytes}")
file(WRITE "${OUTPUT}"
"// Generated from ${INPUT} by EmbedFile.cmake; edit that file, not this one.
#include \"${HEADER}\"

namespace ${NAMESPACE} {

namespace {

constexpr char kBytes[${size} + 1] = {
${bytes}'\\0'};

}  // namespace

std::string_view ${FUNCTION}()
{
    return std::string_view(kBytes, ${size});
}

}  // namespace ${NAMESPACE}
")
