/*
 * Packs rectangles with stb_rect_pack and undoes a batch that does not fit as a whole. The
 * constructor and Reset prepare the packing state; Add is a batch of one, and AddAll does the
 * work. Packing changes the state even when it fails, so AddAll takes a deep copy first and
 * restores it on failure. Padding is added to the sizes going in and left out of the rectangles
 * coming back.
 */
#include "platform/render/AtlasPacker.h"

#include <stb/stb_rect_pack.h>

#include <stdexcept>
#include <string>

namespace platform {

// Lives behind a pointer so that moving an AtlasPacker leaves the state, and the addresses inside
// it, where they are.
struct AtlasPacker::State {
    stbrp_context context{};
    std::vector<stbrp_node> nodes;

    void Init(int width, int height) {
        // With at least as many nodes as units of width, stb need not round widths up to a coarser
        // grid.
        nodes.assign(static_cast<size_t>(width), stbrp_node{});
        stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
    }

    // A deep copy into `copy`, which must stay where it is: the context points into its own
    // node array and into itself.
    void CopyInto(State& copy) const {
        copy.context = context;
        copy.nodes = nodes;
        // Translates a pointer by its offset: one to the source's nodes[3] becomes one to the
        // copy's nodes[3]. Null, the end of a list, stays null.
        auto remap = [&](stbrp_node* p) -> stbrp_node* {
            if (p == nullptr) return nullptr;
            if (p >= nodes.data() && p < nodes.data() + nodes.size())
                return copy.nodes.data() + (p - nodes.data());
            if (p >= context.extra && p < context.extra + 2) return copy.context.extra + (p - context.extra);
            return p;
        };
        // The plain copies above still point into the source, so both list heads and each next
        // link must be translated.
        copy.context.active_head = remap(context.active_head);
        copy.context.free_head = remap(context.free_head);
        for (auto& node : copy.nodes) node.next = remap(node.next);
        for (auto& node : copy.context.extra) node.next = remap(node.next);
    }
};

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : width_(width), height_(height), padding_(padding), state_(std::make_unique<State>()) {
    if (width <= 0 || height <= 0 || padding < 0)
        throw std::invalid_argument("atlas size must be positive and padding not negative, not " +
                                    std::to_string(width) + " x " + std::to_string(height) + " padding " +
                                    std::to_string(padding));
    // The packer works in padded sizes over an atlas enlarged by the padding, so that a
    // rectangle may touch the far edges while padding stays between neighbours.
    state_->Init(width + padding, height + padding);
}

AtlasPacker::~AtlasPacker() = default;
AtlasPacker::AtlasPacker(AtlasPacker&&) noexcept = default;
AtlasPacker& AtlasPacker::operator=(AtlasPacker&&) noexcept = default;

void AtlasPacker::Reset() {
    state_->Init(width_ + padding_, height_ + padding_);
}

std::optional<RectInt> AtlasPacker::Add(int width, int height) {
    SizeInt size{width, height};
    auto placed = AddAll(std::span<const SizeInt>(&size, 1));
    if (!placed) return std::nullopt;
    return placed->front();
}

std::optional<std::vector<RectInt>> AtlasPacker::AddAll(std::span<const SizeInt> sizes) {
    std::vector<stbrp_rect> rects(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i].width < 0 || sizes[i].height < 0)
            throw std::invalid_argument("atlas rectangles need sizes >= 0");
        // The id carries the input index, which later pairs each position with its unpadded size.
        rects[i].id = static_cast<int>(i);
        // With padding 2 and an atlas 22 wide, stb sees 24: two rectangles 10 wide take 12 each,
        // and the second covers x 12 to 22, right up to the edge.
        rects[i].w = sizes[i].width + padding_;
        rects[i].h = sizes[i].height + padding_;
    }
    State saved;
    state_->CopyInto(saved);
    if (!stbrp_pack_rects(&state_->context, rects.data(), static_cast<int>(rects.size()))) {
        // Copied back with CopyInto, not assigned, because the pointers must lead into the lasting
        // state and not into this local one.
        saved.CopyInto(*state_);
        return std::nullopt;
    }
    std::vector<RectInt> placed(sizes.size());
    for (const auto& r : rects)
        placed[static_cast<size_t>(r.id)] = {r.x, r.y, sizes[static_cast<size_t>(r.id)].width,
                                             sizes[static_cast<size_t>(r.id)].height};
    return placed;
}

}  // namespace platform
