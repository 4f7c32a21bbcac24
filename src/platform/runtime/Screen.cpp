/*
 * Keeps the screen size in two variables that start at the defaults, so it can be read before
 * anyone sets it.
 */
#include "platform/runtime/Screen.h"

#include <stdexcept>
#include <string>

namespace platform {
namespace {

int gWidth = Screen::DEFAULT_WIDTH;
int gHeight = Screen::DEFAULT_HEIGHT;

}  // namespace

int Screen::Width() {
    return gWidth;
}
int Screen::Height() {
    return gHeight;
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("screen size must be positive, not " + std::to_string(width) + " x " +
                                    std::to_string(height));
    // Both values were checked first, so a throw keeps the old pair.
    gWidth = width;
    gHeight = height;
}

}  // namespace platform
