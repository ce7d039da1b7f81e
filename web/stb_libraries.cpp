// stb_libraries.cpp: the parts of Debian's stb that the window backend calls (the PNG writer and
// the font reader), compiled into the browser build; the desktop links Debian's stb library.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
