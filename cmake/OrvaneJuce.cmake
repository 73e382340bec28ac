# How this project compiles JUCE and its own code.
#
# JUCE's module sources are compiled once per configuration: into the plug-in's shared-code target
# (OrvanePlate, set up in the top-level CMakeLists.txt) and into orvane_juce_hosting for the programs
# that load the built plug-in. JUCE's sources compile without warnings; our own code gets JUCE's
# recommended warnings through orvane_warnings.

option(ORVANE_WARNINGS_AS_ERRORS "Treat a warning in our own code as an error (the test script turns this on)" OFF)

add_library(orvane_warnings INTERFACE)
target_link_libraries(orvane_warnings INTERFACE juce::juce_recommended_warning_flags)
if(ORVANE_WARNINGS_AS_ERRORS)
    target_compile_options(orvane_warnings INTERFACE -Werror)
endif()

# The JUCE configuration both JUCE builds share.
set(orvane_juce_definitions
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_MODAL_LOOPS_PERMITTED=1)

# JUCE with plug-in hosting on, for the host and the tests that load the built plug-in the way a DAW
# does, and for the artwork tool. JUCE is linked PRIVATE and its include folders and definitions are
# handed on, so a program that links this compiles only its own sources.
add_library(orvane_juce_hosting STATIC)
target_link_libraries(orvane_juce_hosting
    PRIVATE
        juce::juce_audio_utils
    PUBLIC
        juce::juce_recommended_config_flags)
target_compile_definitions(orvane_juce_hosting
    PUBLIC
        ${orvane_juce_definitions}
        JUCE_STANDALONE_APPLICATION=1
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=1
    INTERFACE
        $<TARGET_PROPERTY:orvane_juce_hosting,COMPILE_DEFINITIONS>)
# JUCE's headers (and the plug-in SDKs under them) are not ours: SYSTEM keeps their warnings out.
target_include_directories(orvane_juce_hosting SYSTEM INTERFACE $<TARGET_PROPERTY:orvane_juce_hosting,INCLUDE_DIRECTORIES>)

# Turns warnings off for JUCE's module sources (each module's top-level .cpp files, the plug-in
# format wrappers included) wherever the given targets compile them. Fuzz builds keep their coverage
# but trace none of their comparisons: those are mostly JUCE's string pool and containers comparing
# names, which the fuzzers learn nothing from and which took a third of the state fuzzer's time.
function(orvane_juce_source_options)
    file(GLOB juce_module_sources ${JUCE_MODULES_DIR}/*/*.cpp)
    set(options -w)
    if(ORVANE_BUILD_FUZZERS)
        list(APPEND options -fno-sanitize-coverage=trace-cmp)
    endif()
    set_source_files_properties(${juce_module_sources} TARGET_DIRECTORY ${ARGN} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
