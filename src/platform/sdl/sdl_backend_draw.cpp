// sdl_backend_draw.cpp: the real backend's drawing: a frame's widgets become ImGui's draw data
// and the scene renderer plans its scene, then only what changed is drawn and shown, where the
// window can show parts of a frame, else the whole frame is swapped.
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdl/gl_dialect.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/sdl/sdl_backend_window.hpp"

namespace engine::sdl {

namespace {

// The font atlas as a texture of one channel, its coverage, that samples as white with that
// alpha: what ImGui's own texture holds in four channels, in a quarter of the memory (at 4K its
// four channels took 33 MB). It becomes the atlas's texture.
GLuint make_alpha_font_texture(ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)));
    return texture;
}

// Draws ImGui's draw data only inside `box` (GL window coordinates of a framebuffer
// `framebuffer_height` high), by narrowing every command's clip rectangle for the one call.
void render_draw_data_in(ImDrawData& data, const PixelBox& box, int framebuffer_height) {
    const ImVec4 keep(
        static_cast<float>(box.min.x), static_cast<float>(framebuffer_height - box.max.y),
        static_cast<float>(box.max.x), static_cast<float>(framebuffer_height - box.min.y));
    std::vector<ImVec4> clips;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        for (ImDrawCmd& command : data.CmdLists[l]->CmdBuffer) {
            clips.push_back(command.ClipRect);
            command.ClipRect = {
                std::max(command.ClipRect.x, keep.x), std::max(command.ClipRect.y, keep.y),
                std::min(command.ClipRect.z, keep.z), std::min(command.ClipRect.w, keep.w)};
        }
    }
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    std::size_t next = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        for (ImDrawCmd& command : data.CmdLists[l]->CmdBuffer) {
            command.ClipRect = clips[next++];
        }
    }
}

}  // namespace

// Step 1. The frame's size: the window's own (see Window::size_now) in framebuffer pixels. A
//         window squeezed to nothing prepares nothing, and draws nothing.
// Step 2. The widgets and the advert become ImGui's draw data (nothing is drawn yet), compared
//         with what the back buffer shows.
// Step 3. The scene renderer gathers its draws and plans the frame against its kept images.
bool SdlBackend::prepare_frame() {
    Window& w = *window_;
    // Step 1.
    int sdl_width = 0;
    int sdl_height = 0;
    int sdl_pixels_wide = 0;
    int sdl_pixels_high = 0;
    SDL_GetWindowSize(w.window, &sdl_width, &sdl_height);
    SDL_GL_GetDrawableSize(w.window, &sdl_pixels_wide, &sdl_pixels_high);
    const glm::vec2 pixel_ratio =
        sdl_width > 0 && sdl_height > 0 && sdl_pixels_wide > 0 && sdl_pixels_high > 0
            ? glm::vec2(static_cast<float>(sdl_pixels_wide) / static_cast<float>(sdl_width),
                        static_cast<float>(sdl_pixels_high) / static_cast<float>(sdl_height))
            : glm::vec2(1.0f);
    const glm::ivec2 size(glm::round(glm::vec2(w.size_now()) * pixel_ratio));
    w.drawable_size = size;
    if (size.x < 1 || size.y < 1) {
        return false;
    }
    const glm::vec2 framebuffer{static_cast<float>(size.x), static_cast<float>(size.y)};
    const bool advert_up = config_.demo_ads && demo_ads_.interstitial_showing();

    // Step 2. The first call makes ImGui's GL objects, the font texture among them.
    ImGui_ImplOpenGL3_NewFrame();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const bool fonts_changed = w.painter.prepare_fonts(
        engine_, pixel_ratio, advert_up ? std::optional<glm::vec2>(framebuffer) : std::nullopt);
    if (fonts_changed || (gl_dialect::kSwizzles && w.font_texture == 0)) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        if (gl_dialect::kSwizzles) {
            glDeleteTextures(1, &w.font_texture);
            w.font_texture = make_alpha_font_texture(atlas);
        } else {
            ImGui_ImplOpenGL3_CreateFontsTexture();
        }
        w.needs_whole_frame = w.needs_whole_frame || fonts_changed;
    }
    // The atlas lives on the GPU now; its CPU copy is made again only when it grows.
    if (atlas.TexPixelsAlpha8 != nullptr || atlas.TexPixelsRGBA32 != nullptr) {
        atlas.ClearTexData();
    }
    ImGui_ImplSDL2_NewFrame();
    // ImGui draws in framebuffer pixels, one to one.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {framebuffer.x, framebuffer.y};
    io.DisplayFramebufferScale = {1.0f, 1.0f};
    ImGui::NewFrame();
    w.painter.draw_widgets(engine_, pixel_ratio, w.pointer);
    if (advert_up) {
        w.painter.draw_advert(framebuffer, advert_seconds_left());
    }
    ImGui::Render();
    w.widget_changes = w.widgets_shown.changes(*ImGui::GetDrawData(), size);

    // Step 3.
    const bool scene_changes = w.renderer_started && w.renderer.prepare(engine_, size);
    return scene_changes || w.widget_changes.any();
}

// Step 1. The frame is drawn and shown whole unless the window shows parts of frames, the back
//         buffer holds the last frame at this size and the widgets keep their layout. At a new
//         size, or after an X error, a swap first lets the GL driver take up the window's size
//         (copying parts of a back buffer of another size fails with an X error), so that the
//         first frame at it is drawn whole into a back buffer of its size.
// Step 2. The scene renderer brings its image up to date. What changed is where it did, joined
//         with where the widgets did: the scene image is copied there and the widgets are drawn
//         over it, clipped to it.
// Step 3. Keep the frame for a screenshot, then show it: what changed, or a swap.
void SdlBackend::draw() {
    Window& w = *window_;
    const glm::ivec2 size = w.drawable_size;
    if (size.x < 1 || size.y < 1) {
        w.needs_whole_frame = true;
        return;
    }
    ImDrawData& widgets = *ImGui::GetDrawData();

    // Step 1.
    const bool resized = size != w.shown_size;
    if (w.presenter.active() && (resized || w.buffer_stale)) {
        // Shows the last frame again (or nothing, the first time); the back buffer it leaves
        // holds nothing to build on.
        SDL_GL_SwapWindow(w.window);
    }
    const bool whole = !w.presenter.active() || w.needs_whole_frame || resized || w.buffer_stale ||
                       w.widget_changes.layout_changed;
    w.buffer_stale = false;

    // Step 2. Without a scene image the renderer draws straight into the window's framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    PixelBoxes changed = w.renderer.render();
    if (whole) {
        changed.clear();
        changed.add(PixelBox::whole(size));
    } else {
        changed.add(w.widget_changes.boxes);
    }
    w.renderer.copy_to_target(changed);
    if (whole) {
        ImGui_ImplOpenGL3_RenderDrawData(&widgets);
    } else {
        for (const PixelBox& box : changed.boxes()) {
            render_draw_data_in(widgets, box, size.y);
        }
    }
    w.needs_whole_frame = false;
    w.shown_size = size;
    w.widgets_shown.keep(widgets);

    // Step 3.
    if (config_.keep_last_frame) {
        last_frame_size_ = size;
        last_frame_pixels_.resize(static_cast<std::size_t>(size.x) *
                                  static_cast<std::size_t>(size.y) * 3);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, last_frame_pixels_.data());
    }
    w.shown_partially = w.presenter.active();
    if (w.presenter.active()) {
        w.presenter.present(changed.boxes());
    } else {
        SDL_GL_SwapWindow(w.window);
    }
}

void SdlBackend::draw_whole_frame() {
    if (!window_) {
        return;
    }
    window_->needs_whole_frame = true;
    prepare_frame();
    draw();
}

}  // namespace engine::sdl
