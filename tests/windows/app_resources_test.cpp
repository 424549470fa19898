// The executable's Windows resources, compiled with MinGW's resource
// compiler into this test: the icon IDI_ICON1 with its 16, 32, 48 and 256
// pixel images in 32-bit colour, and the manifest asking for the invoking
// user's rights, the version 6 common controls, per-monitor DPI awareness,
// long paths and the UTF-8 code page, and naming the Windows versions.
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

TEST(ApplicationResources, IconHas16To256PixelImagesIn32BitColour)
{
    const auto [data, size] = resource("IDI_ICON1", MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
    ASSERT_NE(data, nullptr);
    const auto *group = static_cast<const GroupIconHeader *>(data);
    ASSERT_GE(size, 6 + group->count * sizeof(GroupIconEntry));
    std::set<int> sizes;
    for (int i = 0; i < group->count; ++i) {
        // A width of 0 stands for 256.
        sizes.insert(group->entries[i].width ? group->entries[i].width : 256);
        EXPECT_EQ(group->entries[i].bit_count, 32) << "image " << i;
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32, 48, 256}));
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

TEST(ApplicationResources, ManifestAsksForSharpTextLongPathsUtf8AndNamesTheSystems)
{
    const auto [data, size] = resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
    ASSERT_NE(data, nullptr);
    const std::string manifest(static_cast<const char *>(data), size);
    for (const char *wanted :
         {">PerMonitorV2</dpiAwareness>", ">true</longPathAware>", ">UTF-8</activeCodePage>",
          "supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"",  // Windows 10 and 11
          "supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\""}) // Windows 7
        EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted;
}

} // namespace
