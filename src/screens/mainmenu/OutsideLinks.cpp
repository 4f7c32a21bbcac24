/*
 * Loads the addresses of the game's outside pages from a JSON file and opens them on request.
 * Parse validates the text and stores each address at its Page index, Game keeps one parsed copy
 * for the whole run, and Open extends the system's allow-list before it asks for the page. Bad
 * settings throw, while a page without an address returns an error status.
 */
#include "screens/mainmenu/OutsideLinks.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/System.h"

namespace screens {

OutsideLinks OutsideLinks::Parse(std::string_view text, std::string_view source) {
    // The final false turns parse exceptions off: malformed text gives a discarded value, which is
    // not an object, so the next check reports it together with the source.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!root.is_object()) throw std::runtime_error(fmt::format("{}: is not a JSON object", source));
    OutsideLinks links;
    for (const auto& [key, value] : root.items()) {
        const auto* found = std::find(PAGE_KEYS.begin(), PAGE_KEYS.end(), key);
        if (found == PAGE_KEYS.end())
            throw std::runtime_error(fmt::format("{}: unknown page \"{}\"", source, key));
        if (!value.is_string()) throw std::runtime_error(fmt::format("{}: {} is not a text", source, key));
        const std::string address = value.get<std::string>();
        if (!address.empty() && !platform::System::IsWebAddress(address))
            throw std::runtime_error(fmt::format("{}: {} \"{}\" is not an http(s) address", source, key,
                                                 platform::System::EscapeControlCharacters(address)));
        // The position in PAGE_KEYS is the Page value: "socialPage" is found at 2, which is
        // SOCIAL_PAGE. Both orders must stay the same.
        links.addresses_[static_cast<size_t>(found - PAGE_KEYS.begin())] = address;
    }
    return links;
}

const OutsideLinks& OutsideLinks::Game() {
    // Runs on the first call only. A missing file is remembered as having no pages, whereas an
    // exception from Parse leaves the static uninitialised, so the next call tries again.
    static const OutsideLinks links = [] {
        const auto file = platform::Resources::Instance().Root() / std::string(RESOURCE_PATH);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            platform::Log(platform::LogCategory::Ui, "No outside pages: {} is missing", file.string());
            return OutsideLinks();
        }
        std::ostringstream text;
        text << in.rdbuf();
        return Parse(text.str(), file.string());
    }();
    return links;
}

platform::Status OutsideLinks::OpenPage(Page page) {
    return Game().Open(page);
}

platform::Status OutsideLinks::Open(Page page) const {
    const std::string& address = Address(page);
    if (address.empty()) {
        const std::string_view key = PAGE_KEYS[static_cast<size_t>(page)];
        platform::Log(platform::LogCategory::Ui, "The game has no {} address", key);
        return platform::Status::Error(fmt::format("no address for {}", key));
    }
    // Starts from the current list to keep entries added elsewhere, and skips known addresses so
    // that repeated opens do not make it grow.
    std::vector<std::string> allowed = platform::System::AllowedWebAddresses();
    for (const std::string& known : addresses_)
        if (!known.empty() && std::find(allowed.begin(), allowed.end(), known) == allowed.end())
            allowed.push_back(known);
    platform::System::SetAllowedWebAddresses(std::move(allowed));
    return platform::System::OpenWebAddress(address);
}

}  // namespace screens
