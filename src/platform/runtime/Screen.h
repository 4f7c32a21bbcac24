#pragma once
// The size of the screen the game draws into, in pixels: the window's drawable area, or the
// headless frame. Process-wide because there is one screen; the engine sets it at start-up and
// on every resize, and tests may set it. Main thread only.
#include "platform/Math.h"

namespace platform {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    static int Width();
    static int Height();
    static Vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    // Throws std::invalid_argument unless both are positive.
    static void SetSize(int width, int height);
};

}  // namespace platform
