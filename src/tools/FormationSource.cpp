/*
 * Flattens one drawn formation record into a header row and then one integer row per drawn line,
 * in shape order and top to bottom. Each level of the drawing is checked for its JSON kind and
 * size before it is indexed. A refusal goes through the record's Fail, and the code after such a
 * call relies on it not returning. The rows carry no shape number, so their order alone says which
 * shape they belong to.
 */
#include "tools/FormationSource.h"

#include <fmt/format.h>

#include "data/TroopType.h"

namespace tools {

// Row i of shape f lands at index 1 + f * 7 + i, the 1 being the header: shape 2, row 3 is
// rows[18].
std::vector<std::vector<int32_t>> FormationSourceRows(const data::SourceRecord& record) {
    std::vector<std::vector<int32_t>> rows;
    rows.push_back({data::EnumValue(record.Enum<data::TroopType>("troop")), record.Int("commanderWeight"),
                    record.Int("totalStrength"), record.Int("subFormations")});

    const auto& shapes = record.Raw("shapes");
    if (!shapes.is_array() || static_cast<int32_t>(shapes.size()) != FORMATION_SHAPE_COUNT)
        record.Fail("shapes", fmt::format("must be an array of exactly {} shapes (formation index 0..7)",
                                          FORMATION_SHAPE_COUNT));
    for (int32_t f = 0; f < FORMATION_SHAPE_COUNT; ++f) {
        const auto& shape = shapes[static_cast<size_t>(f)];
        std::string field = fmt::format("shapes[{}]", f);
        if (!shape.is_array() || static_cast<int32_t>(shape.size()) != FORMATION_EDGE)
            record.Fail(field, fmt::format("a shape is an array of {} rows", FORMATION_EDGE));
        for (int32_t i = 0; i < FORMATION_EDGE; ++i) {
            const auto& row = shape[static_cast<size_t>(i)];
            std::string rowField = fmt::format("shapes[{}][{}]", f, i);
            // size() counts bytes, so a character that takes several bytes in UTF-8 makes the row
            // too long.
            if (!row.is_string() ||
                static_cast<int32_t>(row.get_ref<const std::string&>().size()) != FORMATION_EDGE)
                record.Fail(rowField, fmt::format("a row is a text of {} characters", FORMATION_EDGE));
            std::vector<int32_t> cells;
            for (int32_t j = 0; j < FORMATION_EDGE; ++j) {
                // The row ".C3...." becomes {0, 1, 103, 0, 0, 0, 0}. The digit '0' is refused,
                // because sub-formations count from 1.
                char c = row.get_ref<const std::string&>()[static_cast<size_t>(j)];
                if (c == '.')
                    cells.push_back(0);
                else if (c == 'C')
                    cells.push_back(1);
                else if (c >= '1' && c <= '9')
                    cells.push_back(100 + (c - '0'));
                else
                    record.Fail(rowField,
                                fmt::format("column {}: '{}' is not '.', 'C' or a sub-formation 1..9", j, c));
            }
            rows.push_back(std::move(cells));
        }
    }
    return rows;
}

}  // namespace tools
