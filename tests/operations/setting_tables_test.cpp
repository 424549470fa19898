// Every settings table checked whole: the rows the operations rely on, each
// row's index equal to its position, labels that fit, nothing repeated; and
// every save the header codes name is a choice of its RAM type.
#include "operations/setting_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

bool offered(const SaveCode &save)
{
    const auto offers = [&](const auto &choices) {
        for (const SettingChoice &choice : choices)
            if (choice.value == save.size)
                return true;
        return false;
    };
    return save.type == kSaveSram ? offers(kSramSizes) : offers(kEepromSizes);
}

using Rows = std::vector<std::pair<int32_t, std::string>>; // value, label

template <std::size_t N>
void expect_table(const char *name, const std::array<SettingChoice, N> &table, const Rows &expected)
{
    SCOPED_TRACE(name);
    ASSERT_EQ(table.size(), expected.size());
    std::set<int32_t> values;
    std::set<std::string> labels;
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(table[i].index, static_cast<int32_t>(i));
        EXPECT_EQ(table[i].value, expected[i].first);
        EXPECT_EQ(table[i].label, expected[i].second);
        EXPECT_LE(std::strlen(table[i].label), 15u);
        values.insert(table[i].value);
        labels.insert(table[i].label);
    }
    EXPECT_EQ(values.size(), N) << "duplicate value";
    EXPECT_EQ(labels.size(), N) << "duplicate label";
}

} // namespace

TEST(SettingTables, EveryTableIsWhole)
{
    expect_table("ROM sizes", kRomSizes,
                 {{524288, "4 Mb"},
                  {1048576, "8 Mb"},
                  {2097152, "16 Mb"},
                  {4194304, "32 Mb"},
                  {8388608, "64 Mb"},
                  {16777216, "128 Mb"}});
    expect_table("SRAM sizes", kSramSizes,
                 {{8192, "64 Kbit"},
                  {32768, "256 Kbit"},
                  {131072, "1 Mbit"},
                  {262144, "2 Mbit"},
                  {524288, "4 Mbit"}});
    expect_table("EEPROM sizes", kEepromSizes,
                 {{128, "1 Kbit"}, {1024, "8 Kbit"}, {2048, "16 Kbit"}});
    expect_table("RAM types", kRamTypes, {{0, "NONE"}, {1, "SRAM"}, {2, "EEP"}});
    expect_table("burn types", kBurnTypes, {{0, "STABLE"}, {1, "FAST"}});
}

// Info selects the header's save size in the settings; it must be there to pick.
TEST(SettingTables, EverySaveCodeIsAChoiceOfItsRamType)
{
    for (const SaveCode &row : kSaveCodes)
        EXPECT_TRUE(offered(row)) << "code " << int(row.code) << ": size " << row.size
                                  << " is no choice of its RAM type";
}

TEST(SettingTables, SaveTypesAreTheRamTypeChoices)
{
    for (SaveType type : {kSaveNone, kSaveSram, kSaveEeprom}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(kRamTypes[type].index, type);
        EXPECT_EQ(kRamTypes[type].value, type);
    }
}
