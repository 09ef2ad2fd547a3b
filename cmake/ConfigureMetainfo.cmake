# Script mode (cmake -P): fills packaging/linux/metainfo.xml.in. MODALIASES names the file the
# build wrote from the accepted board ids; the other values come as -D definitions.
file(READ ${MODALIASES} ZELVO_MODALIASES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
