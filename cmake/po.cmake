# gettext's PO library, through which files/PoExchange reads and writes PO files.
# Debian ships it without a pkg-config file, so it is found by its header and library.
find_path(GETTEXTPO_INCLUDE_DIR gettext-po.h REQUIRED)
find_library(GETTEXTPO_LIBRARY gettextpo REQUIRED)
target_include_directories(quorvel_core PUBLIC ${GETTEXTPO_INCLUDE_DIR})
target_link_libraries(quorvel_core PUBLIC ${GETTEXTPO_LIBRARY})
