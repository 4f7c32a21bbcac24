/*
 * Builds the credits columns in one pass when the window initialises. OnInit finds the list object
 * and hands the loaded credits to Build, which instantiates the prefabs under that object, fills
 * their labels and places them by a running column number and depth. Template fields must be set
 * before OnInit, and list_ before the first Make. A missing template, label or height throws and
 * ends the build.
 */
#include "screens/settings/UICredit.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/Resources.h"
#include "platform/i18n/Localization.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "screens/settings/CreditsList.h"

namespace screens {
namespace {

// A proper name or licence as written, unless the table translates it (the game's own lines).
std::string Shown(const std::string& text) {
    platform::Localization& texts = platform::Localization::Instance();
    return texts.Has(text) ? texts.Get(text) : text;
}

platform::UILabel& LabelOf(platform::SceneObject& object, const char* path) {
    platform::SceneObject* child = object.FindChild(path);
    platform::UILabel* label = child != nullptr ? child->GetComponent<platform::UILabel>() : nullptr;
    if (label == nullptr)
        throw std::runtime_error("credits prefab " + object.Name() + " has no label " + path);
    return *label;
}

// The height has to be above zero because Build adds it to the depth: a zero would put the next
// object on top of this one, and a depth of 0 would no longer mean an empty column.
float HeightOf(const platform::SceneObject& object) {
    const auto* widget = object.GetComponent<platform::UIWidget>();
    if (widget == nullptr || widget->Size().y <= 0.0f)
        throw std::runtime_error("credits prefab " + object.Name() + " needs a widget with a height");
    return widget->Size().y;
}

}  // namespace

bool UICredit::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using namespace platform::uifields;
    if (key == "List")
        listPath_ = String(key, value);
    else if (key == "SectionPrefab")
        sectionPrefab_ = String(key, value);
    else if (key == "ItemPrefab")
        itemPrefab_ = String(key, value);
    else if (key == "Columns")
        columns_ = Integer(key, value);
    else if (key == "ColumnWidth")
        columnWidth_ = Number(key, value);
    else if (key == "ColumnHeight")
        columnHeight_ = Number(key, value);
    else
        return UIBehaviour::ConfigureField(key, value);
    return true;
}

void UICredit::OnInit() {
    list_ = &RequireChild(listPath_);
    Build(CreditsList::Load());
}

platform::SceneObject& UICredit::Make(const std::string& prefab) {
    const auto objectTemplate = platform::Resources::Instance().LoadTemplate(prefab);
    if (!objectTemplate) throw std::runtime_error("UICredit: no template " + prefab);
    return Scene().Instantiate(*objectTemplate, list_);
}

void UICredit::Build(const CreditsList& credits) {
    float y = 0.0f;
    int column = 0;
    // The y == 0 case lets an object taller than the column go into an empty one, where moving on
    // would only leave a blank column behind.
    const auto fits = [&](float need) { return y == 0.0f || y + need <= columnHeight_; };
    const auto put = [&](platform::SceneObject& object) {
        const float height = HeightOf(object);
        // y grows downwards from the column's top, while the position is that of the object's
        // centre with up as positive. With the default width, a 40 high object at y 100 in column
        // 1 goes to (360, -120) and leaves y at 140.
        object.GetTransform().SetLocalPosition(
            {static_cast<float>(column) * columnWidth_, -(y + height / 2.0f), 0.0f});
        y += height;
    };
    const auto nextColumn = [&] {
        ++column;
        y = 0.0f;
    };
    platform::Localization& texts = platform::Localization::Instance();
    for (const CreditSection& section : credits.Sections()) {
        platform::SceneObject& title = Make(sectionPrefab_);
        LabelOf(title, "TitleLbl").SetKey(section.title);
        titles_.push_back(&title);
        std::vector<platform::SceneObject*> entries;
        for (const CreditEntry& entry : section.entries) {
            platform::SceneObject& item = Make(itemPrefab_);
            LabelOf(item, "NameLbl").SetText(Shown(entry.name));
            LabelOf(item, "LicenceLbl").SetText(Shown(entry.licence));
            entries.push_back(&item);
        }
        // The title is measured together with its first entry, so both move as a pair: at y 450 in
        // a 500 high column, a 30 title and a 40 entry would reach 520 and go to the next one. A
        // section without entries needs room for its title alone.
        if (!fits(HeightOf(title) + (entries.empty() ? 0.0f : HeightOf(*entries.front())))) nextColumn();
        put(title);
        for (platform::SceneObject* item : entries) {
            if (!fits(HeightOf(*item))) {
                // A section running on into the next column says whose entries those are.
                nextColumn();
                platform::SceneObject& continued = Make(sectionPrefab_);
                LabelOf(continued, "TitleLbl").SetText(texts.Format(CONTINUED_KEY, texts.Get(section.title)));
                continuedTitles_.push_back(&continued);
                put(continued);
            }
            put(*item);
            items_.push_back(item);
        }
    }
    columnsUsed_ = column + 1;
}

}  // namespace screens
