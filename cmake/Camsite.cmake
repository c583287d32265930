# camsite_add_library(folder deps...)
# Globs src/<folder> into the static library camsite_<folder>.
function(camsite_add_library folder)
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
        ${CMAKE_SOURCE_DIR}/src/${folder}/*.h
        ${CMAKE_SOURCE_DIR}/src/${folder}/*.ui)
    list(FILTER _src EXCLUDE REGEX "/src/app/main\\.cpp$")
    set(_name camsite_${folder})
    add_library(${_name} STATIC ${_src} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    target_include_directories(${_name} PUBLIC
        ${CMAKE_SOURCE_DIR}/src/app ${CMAKE_SOURCE_DIR}/src/panel
        ${CMAKE_SOURCE_DIR}/src/visible ${CMAKE_SOURCE_DIR}/src/thermal
        ${CMAKE_SOURCE_DIR}/src/report ${CMAKE_SOURCE_DIR}/src/uikit
        ${CMAKE_SOURCE_DIR}/src/document)
    target_link_libraries(${_name} PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets ${ARGN})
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
    add_test(NAME ${_name} COMMAND ${_name})
    set(_cfg ${CMAKE_BINARY_DIR}/tests/config-${_name})
    set_tests_properties(${_name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${_cfg};XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/tests/runtime"
        TIMEOUT 300)
endfunction()
