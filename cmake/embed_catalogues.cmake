# embed_catalogues.cmake: writes OUTPUT, a C++ source that holds each compiled catalogue of
# LANGUAGES (codes separated by ','), read from MO_DIR/CODE.mo, as a byte array, and
# engine::compiled_catalogue(code) that finds one. Run with cmake -P.
set(body "// Made by cmake/embed_catalogues.cmake from the compiled catalogues; not edited by hand.\n")
string(APPEND body "#include \"engine/compiled_catalogues.hpp\"\n\nnamespace engine {\n\nnamespace {\n\n")
set(lookup "")
string(REPLACE "," ";" LANGUAGES "${LANGUAGES}")
foreach(code IN LISTS LANGUAGES)
  file(READ ${MO_DIR}/${code}.mo hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
  string(APPEND body "const std::uint8_t kCatalogue_${code}[] = {\n    ${bytes}\n};\n\n")
  string(APPEND lookup "    if (code == \"${code}\") {\n        return kCatalogue_${code};\n    }\n")
endforeach()
string(APPEND body "}  // namespace\n\nstd::span<const std::uint8_t> compiled_catalogue(std::string_view code) {\n")
string(APPEND body "${lookup}    return {};\n}\n\n}  // namespace engine\n")
file(WRITE ${OUTPUT}.new "${body}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
