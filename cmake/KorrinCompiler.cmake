# Warning and sanitizer flags shared by every target of the tree.
add_compile_options(-Wall -Wextra)
if(KORRIN_WERROR)
    add_compile_options(-Werror)
endif()
# Qt 5.15 marks what Qt 6 removes; the code keeps to the Qt 5 forms on purpose.
add_compile_definitions(QT_NO_DEPRECATED_WARNINGS QT_DISABLE_DEPRECATED_BEFORE=0x050000)

if(KORRIN_BUILD_FUZZ)
    # Coverage for the fuzzer over all of the tree's code, not only the targets.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(KORRIN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Collects the sources of a folder tree, so that new files need no edit here.
function(korrin_glob_sources out)
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${ARGN})
    set(${out} ${_files} PARENT_SCOPE)
endfunction()
