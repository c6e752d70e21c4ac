# Warnings and Qt strictness, set once and inherited by every target of the project; and the
# modules that Lumivar opens at run time from its plugins folder.
option(ORVEDALE_WERROR "Treat compiler warnings as errors" OFF)

add_library(orvedale_options INTERFACE)
target_compile_features(orvedale_options INTERFACE cxx_std_17)
target_compile_options(orvedale_options INTERFACE -Wall -Wextra)
if(ORVEDALE_WERROR)
    target_compile_options(orvedale_options INTERFACE -Werror)
endif()
# Relocations resolved at start and then made read-only, as Debian builds its programs.
target_link_options(orvedale_options INTERFACE LINKER:-z,relro,-z,now)
target_compile_definitions(orvedale_options INTERFACE
    QT_NO_CAST_TO_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_NO_KEYWORDS
    QT_USE_QSTRINGBUILDER
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)

# A module opened at run time, `plugins/<output>.so` beside the programs, linked with `library`.
function(orvedale_add_plugin target output source library)
    add_library(${target} MODULE ${source})
    target_link_libraries(${target} PRIVATE ${library})
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        OUTPUT_NAME ${output}
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/plugins)
endfunction()
