// stb_libraries.cpp: the part of Debian's stb that the window backend calls (the PNG writer),
// compiled into the browser build; the desktop links Debian's stb library.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
