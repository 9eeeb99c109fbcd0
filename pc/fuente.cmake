# The 8 x 8 font of the PC character set, made at build time from Debian's
# console font Uni2-VGA8 (package console-setup-linux): a generator run on
# the host maps every byte through code page 850 to its glyph. Nothing of the
# font is kept in the sources.
set(ZURK_FUENTE_PSF /usr/share/consolefonts/Uni2-VGA8.psf.gz CACHE FILEPATH
    "PSF console font (gzip) the 8 x 8 font of the PC character set comes from")
if(NOT EXISTS ${ZURK_FUENTE_PSF})
  message(FATAL_ERROR "Falta la fuente de consola ${ZURK_FUENTE_PSF}: instale el paquete console-setup-linux")
endif()
find_program(ZURK_GZIP gzip REQUIRED)

add_executable(zurk_fuente_gen ${PROJECT_SOURCE_DIR}/pc/fuente/generar.cpp ${PROJECT_SOURCE_DIR}/pc/cp850.cpp)
target_include_directories(zurk_fuente_gen PRIVATE ${PROJECT_SOURCE_DIR})
# A build tool: it runs during the build, so it is built plainly, without the
# sanitizers of the program's test build.
set_property(TARGET zurk_fuente_gen PROPERTY COMPILE_OPTIONS -Wall -Wextra)
set_property(TARGET zurk_fuente_gen PROPERTY LINK_OPTIONS "")

set(ZURK_FUENTE_DIR ${PROJECT_BINARY_DIR}/generado)
set(ZURK_FUENTE_TABLA ${ZURK_FUENTE_DIR}/fuente_tabla.inc)
add_custom_command(
  OUTPUT ${ZURK_FUENTE_TABLA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZURK_FUENTE_DIR}
  COMMAND sh -c "\"$0\" -dc \"$1\" | \"$2\" \"$3\"" ${ZURK_GZIP} ${ZURK_FUENTE_PSF}
          $<TARGET_FILE:zurk_fuente_gen> ${ZURK_FUENTE_TABLA}
  DEPENDS zurk_fuente_gen ${ZURK_FUENTE_PSF}
  COMMENT "Generating the 8 x 8 PC font from ${ZURK_FUENTE_PSF}"
  VERBATIM)
set_source_files_properties(${ZURK_FUENTE_TABLA} PROPERTIES HEADER_FILE_ONLY ON GENERATED ON)
target_sources(zurk_pc PRIVATE ${ZURK_FUENTE_TABLA})
target_include_directories(zurk_pc PRIVATE ${ZURK_FUENTE_DIR})
