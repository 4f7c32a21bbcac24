#pragma once
// What the game is made with: the libraries, fonts, sound sources and tools, each with its
// licence and the Debian packages that bring it, in sections, read from the one credits file
// ("Config/Credits.json" under the resources). The credits window shows it; a test holds it
// to the packages the bootstrap installs. A plain value; any thread.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace screens {

struct CreditEntry {
    std::string name;
    std::string licence;
    std::vector<std::string> packages;  // the installed packages this entry is
    std::string via;                    // or the installed package that brings it in
};

struct CreditSection {
    std::string title;  // a localisation key
    std::vector<CreditEntry> entries;
};

class CreditsList {
public:
    static constexpr std::string_view RESOURCE_PATH = "Config/Credits.json";

    // Throws std::runtime_error naming `source` for malformed JSON, a section without a title
    // or entries, an entry without a name or licence, or one with both packages and "via".
    static CreditsList Parse(std::string_view text, const std::string& source);
    // The game's file; throws std::runtime_error naming it when it is missing.
    static CreditsList Load();

    const std::vector<CreditSection>& Sections() const { return sections_; }
    // Every package named by an entry's "packages".
    std::set<std::string> Packages() const;

private:
    std::vector<CreditSection> sections_;
};

}  // namespace screens
