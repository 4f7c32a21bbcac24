#pragma once
// The game's pages outside the game (privacy policy, store page, social page, video channel):
// their addresses come from the settings file "Config/Links.json" under the resources, are put
// on the system's allow-list of web addresses when read, and open in the user's browser through
// the system's web-address service. A page without an address, or a settings file that is
// missing, opens nothing and says so in the log. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Status.h"

namespace screens {

class OutsideLinks {
public:
    enum class Page : int32_t { PRIVACY_POLICY, STORE_PAGE, SOCIAL_PAGE, VIDEO_CHANNEL };
    static constexpr int32_t PAGE_COUNT = 4;
    static constexpr std::string_view RESOURCE_PATH = "Config/Links.json";
    // The settings file's key of each page, in Page order.
    static constexpr std::array<std::string_view, PAGE_COUNT> PAGE_KEYS{"privacyPolicy", "storePage",
                                                                        "socialPage", "videoChannel"};

    // Every value must be an http(s) address (or empty for a page the game does not have);
    // anything else throws std::runtime_error naming `source` and the key.
    static OutsideLinks Parse(std::string_view json, std::string_view source);
    // The settings under the resources, read once; an absent file gives no pages.
    static const OutsideLinks& Game();
    // Opens the page of the game's settings.
    static platform::Status OpenPage(Page page);

    const std::string& Address(Page page) const { return addresses_[static_cast<size_t>(page)]; }
    // Adds the addresses to the system's allow-list (keeping what is there) and opens the page.
    platform::Status Open(Page page) const;

private:
    std::array<std::string, PAGE_COUNT> addresses_;
};

}  // namespace screens
