// sdl_backend_advert.cpp: the demo advert's interstitial in the real backend: its countdown, and
// its dismissal once its time is up.
#include <cmath>

#include "platform/sdl/sdl_backend.hpp"
#include "platform/sdl/sdl_backend_window.hpp"

namespace engine::sdl {

namespace {

// How long the demo advert stays up unless the player closes it first.
constexpr double kAdvertSeconds = 5.0;

}  // namespace

int SdlBackend::advert_seconds_left() {
    if (!config_.demo_ads || !demo_ads_.interstitial_showing()) {
        return 0;
    }
    const double now = now_seconds();
    if (demo_ads_.shown_count() != advert_shown_count_) {
        advert_shown_count_ = demo_ads_.shown_count();
        advert_started_time_ = now;
    }
    const double left = kAdvertSeconds - (now - advert_started_time_);
    if (left <= 0.0) {
        demo_ads_.dismiss();
        return 0;
    }
    return static_cast<int>(std::ceil(left));
}

}  // namespace engine::sdl
