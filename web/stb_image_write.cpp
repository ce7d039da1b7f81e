// stb_image_write.cpp: the PNG writer of Debian's stb, compiled into the browser build (the
// desktop links Debian's stb library instead).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
