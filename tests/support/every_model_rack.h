// A rack of three cards holding every model of the catalogue, plus ML13 and
// ML14 with unusual channel codes and ML11 and ML15 that are neither variant.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vx40::test {

inline constexpr int kEveryModelCards = 3;

inline const char *const kEveryModel[kEveryModelCards][8] = {
    {"ML11-16-24", "ML11-8-24", "ML12-16-24", "ML12-8-24", "ML13-24", "ML14-5", "ML15-8-24",
     "ML15-16-24"},
    {"MR21-20", "MR22-05", "MR23", "MR24-10", "MR25-20", "MR26", "MR27", "MQ31"},
    {"MQ32", "MQ33", "MQ34", "Vide", "03:16:24", "04:08:05", "01:00:24", "05:00:24"},
};

inline std::string every_model_rack()
{
    std::string rack;
    for (const auto &card : kEveryModel) {
        for (const char *slot : card)
            rack += std::string(slot) + ',';
        rack.back() = ';';
    }
    rack.pop_back();
    return rack;
}

// The slot holds one of these entries of the rack.
inline bool slot_holds(uint8_t card, uint8_t slot, const std::vector<std::string> &entries)
{
    return std::find(entries.begin(), entries.end(), kEveryModel[card - 1][slot - 1]) !=
           entries.end();
}

} // namespace vx40::test
