/*
 * Reads the credits file into sections of entries and stops at the first thing out of form, with
 * an error that says where it is. Load hands the text and the path to Parse, which checks the
 * root, then each section, then each entry, taking single texts through the helper Text. The list
 * is built in a local value, so a caller gets a complete one or an exception. Packages gathers
 * names from the finished list.
 */
#include "screens/settings/CreditsList.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/Resources.h"

namespace screens {
namespace {

// An optional key may be absent, but once present it must hold a non-empty string. An empty result
// therefore means that the key was not there.
std::string Text(const nlohmann::json& node, const char* key, const std::string& where, bool required) {
    if (!node.contains(key)) {
        if (required) throw std::runtime_error(where + ": needs \"" + key + "\"");
        return {};
    }
    const nlohmann::json& value = node.at(key);
    if (!value.is_string() || value.get<std::string>().empty())
        throw std::runtime_error(where + ": \"" + key + "\" must be a text");
    return value.get<std::string>();
}

}  // namespace

CreditsList CreditsList::Parse(std::string_view text, const std::string& source) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own exception is rethrown as a runtime_error, so callers have one type to
        // catch and see the source's name.
        throw std::runtime_error(source + ": not JSON: " + e.what());
    }
    // The tests run left to right, so the key is read only from an object that has it. An empty
    // list of sections passes, unlike an empty list of entries below.
    if (!root.is_object() || !root.contains("sections") || !root["sections"].is_array())
        throw std::runtime_error(source + ": needs a list of \"sections\"");
    CreditsList list;
    for (size_t s = 0; s < root["sections"].size(); ++s) {
        const nlohmann::json& node = root["sections"][s];
        // Positions count from 0, so the first entry of the second section is reported as "section
        // 1, entry 0".
        const std::string where = source + ": section " + std::to_string(s);
        if (!node.is_object()) throw std::runtime_error(where + ": a section is an object");
        CreditSection section;
        section.title = Text(node, "title", where, true);
        if (!node.contains("entries") || !node["entries"].is_array() || node["entries"].empty())
            throw std::runtime_error(where + ": needs a list of \"entries\"");
        for (size_t e = 0; e < node["entries"].size(); ++e) {
            const nlohmann::json& item = node["entries"][e];
            const std::string at = where + ", entry " + std::to_string(e);
            if (!item.is_object()) throw std::runtime_error(at + ": an entry is an object");
            CreditEntry entry;
            entry.name = Text(item, "name", at, true);
            entry.licence = Text(item, "licence", at, true);
            entry.via = Text(item, "via", at, false);
            // The key may be left out, but an empty list is refused, so a filled vector always
            // means that packages were given.
            if (item.contains("packages")) {
                const nlohmann::json& packages = item["packages"];
                if (!packages.is_array() || packages.empty())
                    throw std::runtime_error(at + ": \"packages\" must be a list of package names");
                for (const auto& package : packages) {
                    if (!package.is_string() || package.get<std::string>().empty())
                        throw std::runtime_error(at + ": \"packages\" must be a list of package names");
                    entry.packages.push_back(package.get<std::string>());
                }
            }
            // Emptiness can stand for absence because neither field accepts an empty value above.
            // An entry with neither of them is allowed.
            if (!entry.via.empty() && !entry.packages.empty())
                throw std::runtime_error(at + ": an entry is its packages or comes \"via\" one, not both");
            section.entries.push_back(std::move(entry));
        }
        list.sections_.push_back(std::move(section));
    }
    return list;
}

CreditsList CreditsList::Load() {
    const auto file = platform::Resources::Instance().Root() / std::string(RESOURCE_PATH);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": the credits file is missing");
    std::ostringstream text;
    // An empty file gives an empty text, which Parse then reports as not being JSON.
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// The set merges a package named by several entries into one. Names given under "via" are not
// included.
std::set<std::string> CreditsList::Packages() const {
    std::set<std::string> packages;
    for (const CreditSection& section : sections_)
        for (const CreditEntry& entry : section.entries)
            packages.insert(entry.packages.begin(), entry.packages.end());
    return packages;
}

}  // namespace screens
