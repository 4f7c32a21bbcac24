#pragma once
// The credits window ("UICredit"): what the game is made with, each library, font, sound
// source and tool with its licence, laid out from the credits file (CreditsList) in columns
// filled top to bottom: a section title, then its entries, a title never left alone at the
// foot of a column, and a section that runs on into the next column heads it again with
// "{0} (continued)". Titles follow the language; names and licences are shown as written
// unless the localisation table has them. Built once when the window is made; opened from the
// settings window, closed through the stack.
//
// Template fields: "List" (child path: the top-left corner of the first column), "Columns",
// "ColumnWidth", "ColumnHeight", "SectionPrefab" and "ItemPrefab" (template paths; each
// prefab's widget height is the room it takes; an item has the labels "NameLbl" and
// "LicenceLbl", a section "TitleLbl").
#include <string>
#include <string_view>
#include <vector>

#include "screens/UIBehaviour.h"

namespace platform {
class SceneObject;
}

namespace screens {

class CreditsList;

class UICredit : public UIBehaviour {
public:
    static constexpr std::string_view WND_NAME = "UICredit";
    static constexpr std::string_view CONTINUED_KEY = "{0} (continued)";

    // The columns the list fills; more than "Columns" means it runs off the window.
    int ColumnsUsed() const { return columnsUsed_; }
    // One per entry of the credits file, in its order.
    const std::vector<platform::SceneObject*>& Items() const { return items_; }
    const std::vector<platform::SceneObject*>& SectionTitles() const { return titles_; }
    // The titles repeated at the top of a column a section runs on into.
    const std::vector<platform::SceneObject*>& ContinuedTitles() const { return continuedTitles_; }
    int Columns() const { return columns_; }

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;

private:
    void Build(const CreditsList& credits);
    platform::SceneObject& Make(const std::string& prefab);

    std::string listPath_ = "Panel/List";
    std::string sectionPrefab_ = "UI/Prefabs/CreditSection";
    std::string itemPrefab_ = "UI/Prefabs/CreditItem";
    int columns_ = 3;
    float columnWidth_ = 360.0f;
    float columnHeight_ = 500.0f;
    platform::SceneObject* list_ = nullptr;
    int columnsUsed_ = 0;
    std::vector<platform::SceneObject*> items_;
    std::vector<platform::SceneObject*> titles_;
    std::vector<platform::SceneObject*> continuedTitles_;
};

}  // namespace screens
