#pragma once
// Keeps its object at the screen's edges: each set offset pins the matching edge of the
// object's widget (or, without a widget, the object's position) that many UI units inside the
// screen edge; pinning both left and right (or bottom and top) stretches the widget between
// them. Unset sides are left alone. The UI root applies anchors every frame before drawing, so
// they follow screen resizes.
//
// Template fields: "left", "right", "bottom", "top": offsets in UI units.
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "platform/scene/Component.h"

namespace platform {

class UIRoot;

class UIAnchor : public Component {
public:
    UIAnchor() = default;

    std::optional<float> Left() const { return left_; }
    std::optional<float> Right() const { return right_; }
    std::optional<float> Bottom() const { return bottom_; }
    std::optional<float> Top() const { return top_; }
    void SetLeft(std::optional<float> offset) { left_ = offset; }
    void SetRight(std::optional<float> offset) { right_ = offset; }
    void SetBottom(std::optional<float> offset) { bottom_ = offset; }
    void SetTop(std::optional<float> offset) { top_ = offset; }

    void Apply(UIRoot& root);

protected:
    void Configure(const nlohmann::json& fields) override;

private:
    std::optional<float> left_, right_, bottom_, top_;
};

}  // namespace platform
