# SPDX-License-Identifier: GPL-3.0-or-later
# camsite_add_library(folder deps...)
# Globs src/<folder> into the static library camsite_<folder>, linked to
# Qt Core and Gui and to the given dependencies.
function(camsite_add_library folder)
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
        ${CMAKE_SOURCE_DIR}/src/${folder}/*.h
        ${CMAKE_SOURCE_DIR}/src/${folder}/*.ui)
    list(FILTER _src EXCLUDE REGEX "/src/app/main\\.cpp$")
    set(_name camsite_${folder})
    add_library(${_name} STATIC ${_src} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    # Its own folder; those of the libraries it depends on come with them.
    # The generated headers (the version) are the whole build's.
    target_include_directories(${_name} PUBLIC ${CMAKE_SOURCE_DIR}/src/${folder}
                               ${CMAKE_BINARY_DIR}/generated)
    # Widgets come with the libraries that need them (the kit), not with
    # every library: the plan's model and the file stay free of them.
    target_link_libraries(${_name} PUBLIC Qt5::Core Qt5::Gui ${ARGN})
    set_target_properties(${_name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/src/${folder})
endfunction()

# camsite_add_test(source folder)
function(camsite_add_test src folder)
    get_filename_component(_name ${src} NAME_WE)
    add_executable(${_name} ${src} $<TARGET_OBJECTS:camsite_res>)
    target_link_libraries(${_name} PRIVATE camsite_${folder} Qt5::Test)
    target_include_directories(${_name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
    target_compile_definitions(${_name} PRIVATE
        CAMSITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        CAMSITE_BIN_DIR="${CAMSITE_BIN_DIR}")
    set_target_properties(${_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_dependencies(${_name} camsite_language)
    # Every test runs under the pinned font set, and again under the wide
    # one (CAMSITE_FONT_SET=wide), where only exact pixel figures may differ.
    foreach(_set pinned wide)
        set(_test ${_name})
        if(_set STREQUAL "wide")
            set(_test ${_name}_widefont)
        endif()
        add_test(NAME ${_test} COMMAND ${_name})
        set(_cfg ${CMAKE_BINARY_DIR}/tests/config-${_test})
        # Settings and data folders of the test's own: a window left with
        # unsaved changes writes a recovery copy, which must not land among
        # the user's (nor be offered to the program started by a test).
        set(_data ${CMAKE_BINARY_DIR}/tests/data-${_test})
        set_tests_properties(${_test} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${_cfg};XDG_DATA_HOME=${_data};XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/tests/runtime;FONTCONFIG_FILE=${CMAKE_BINARY_DIR}/tests/fonts-${_set}.conf;CAMSITE_FONT_SET=${_set}"
            FIXTURES_REQUIRED fonts_${_set}
            TIMEOUT 300)
    endforeach()
endfunction()
