// sdl_backend_screenshot.cpp: the last frame that the real backend drew, written as a PNG.
#include <stb_image_write.h>

#include <string>

#include "platform/sdl/sdl_backend.hpp"

namespace engine::sdl {

bool SdlBackend::write_last_frame_png(const std::string& path, std::string& error) const {
    if (last_frame_pixels_.empty()) {
        error = "no frame was drawn";
        return false;
    }
    stbi_flip_vertically_on_write(1);
    const int row_bytes = last_frame_size_.x * 3;
    if (stbi_write_png(path.c_str(), last_frame_size_.x, last_frame_size_.y, 3,
                       last_frame_pixels_.data(), row_bytes) == 0) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace engine::sdl
