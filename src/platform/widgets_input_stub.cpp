// widgets_input_stub.cpp: placeholder until the widgets land.
#include "platform/engine.hpp"

namespace engine {
void Engine::dispatch_widget_input() {}
}  // namespace engine
