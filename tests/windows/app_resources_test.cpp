// The executable's Windows resources, compiled with MinGW's resource
// compiler into this test: the icon IDI_ICON1 with its 16x16 and 32x32
// images in 32-bit colour, and the manifest asking for the invoking user's
// rights and the version 6 common controls.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

#pragma pack(push, 2)
// The layout of an RT_GROUP_ICON resource.
struct GroupIconEntry {
    BYTE width, height, colors, reserved;
    WORD planes, bit_count;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

std::pair<const void *, DWORD> resource(LPCSTR name, LPCSTR type)
{
    HRSRC found = FindResourceA(nullptr, name, type);
    if (!found)
        return {nullptr, 0};
    return {LockResource(LoadResource(nullptr, found)), SizeofResource(nullptr, found)};
}

TEST(ApplicationResources, IconHas16And32PixelImagesIn32BitColour)
{
    const auto [data, size] = resource("IDI_ICON1", MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
    ASSERT_NE(data, nullptr);
    const auto *group = static_cast<const GroupIconHeader *>(data);
    ASSERT_GE(size, 6 + group->count * sizeof(GroupIconEntry));
    std::set<int> sizes;
    for (int i = 0; i < group->count; ++i) {
        sizes.insert(group->entries[i].width);
        EXPECT_EQ(group->entries[i].bit_count, 32) << "image " << i;
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32}));
}

TEST(ApplicationResources, ManifestAsksForTheInvokersRightsAndCommonControls6)
{
    const auto [data, size] = resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
    ASSERT_NE(data, nullptr);
    const std::string manifest(static_cast<const char *>(data), size);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\""), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
}

} // namespace
