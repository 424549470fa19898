// The readers a status line and the command line show, found on a virtual
// host: which drives count as a reader in which mode, that looking sends no
// command, and that a reader another user holds is shown in use, unread.
#include "operations/reader_listing.h"
#include "support/reader_fixture.h"

#include <sstream>

namespace {

// Each row pairs the drives put on a virtual host with the text describe() must give for the
// readers found there. In a drive, the bool is false for a fixed disk, and a null last field
// stands for a plain stick that has no identification to give.
struct StatusCase {
    const char *name;
    std::vector<DriveSpec> drives;
    std::string readers; // "E:WSC_PCB02_FW301 F:BOOT_WSC300*" (* = bootloader)
};

void PrintTo(const StatusCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string describe(const std::vector<AttachedReader> &readers)
{
    std::ostringstream out;
    // The space goes in only once something has been written, so no readers gives an empty string
    // and two give "E:WSC_PCB02_FW300 G:BOOT_WSC300*". A reader in use shows "in-use" in place of
    // its identification.
    for (const AttachedReader &r : readers)
        out << (out.tellp() > 0 ? " " : "") << r.letter << ':'
            << (r.in_use ? "in-use" : r.identification) << (r.bootloader ? "*" : "");
    return out.str();
}

class AttachedReaders : public ::testing::TestWithParam<StatusCase> {
  protected:
    void SetUp() override { volumes = add_drives(vhost, GetParam().drives); }

    VirtualHost vhost;
    // Keyed by drive letter, so that the test can look at what each drive recorded after the
    // listing.
    std::map<char, std::shared_ptr<RecordingVolume>> volumes;
};

TEST_P(AttachedReaders, ListsTheReadersAndSendsNothing)
{
    EXPECT_EQ(describe(attached_readers(setup_for(vhost), removable_drives(vhost))),
              GetParam().readers);
    // Covers sticks and fixed disks too, not just the drives listed as readers.
    for (const auto &v : volumes)
        EXPECT_TRUE(v.second->commands.empty()) << v.first;
}

const char *kFirmware = "WSC_PCB02_FW301";
const char *kBootloader = "BOOT_WSC300";

// Label and identification are varied separately: firmware needs both to fit, so "NO NAME" with
// kFirmware and "WSC" with "XYZ" each list nothing, while kBootloader is found under "NO NAME".
// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Drives, AttachedReaders,
    ::testing::Values(
        StatusCase{"firmware_reader", {{'E', true, "WSC", kFirmware}}, "E:WSC_PCB02_FW301"},
        StatusCase{"bootloader_whatever_its_label",
                   {{'F', true, "NO NAME", kBootloader}},
                   "F:BOOT_WSC300*"},
        StatusCase{"firmware_without_reader_label_is_not_found_by_operations",
                   {{'E', true, "NO NAME", kFirmware}},
                   ""},
        StatusCase{"usb_stick_and_reader",
                   {{'D', true, "STICK", nullptr}, {'E', true, "WSC", kFirmware}},
                   "E:WSC_PCB02_FW301"},
        StatusCase{"fixed_disk_is_passed_over", {{'C', false, "WSC", kFirmware}}, ""},
        StatusCase{"other_device_with_a_reply_file", {{'E', true, "WSC", "XYZ"}}, ""},
        StatusCase{"two_readers_in_letter_order",
                   {{'G', true, "WSC", kBootloader}, {'E', true, "WSC-2", "WSC_PCB02_FW300"}},
                   "E:WSC_PCB02_FW300 G:BOOT_WSC300*"},
        StatusCase{"identification_fills_all_16_bytes",
                   {{'E', true, "WSC", "WSC_PCB02_FW3011"}},
                   "E:WSC_PCB02_FW3011"},
        StatusCase{"no_drives", {}, ""}),
    [](const ::testing::TestParamInfo<StatusCase> &info) { return std::string(info.param.name); });

TEST(RemovableDrives, NamesLettersAndLabels)
{
    VirtualHost vhost;
    vhost.add_drive('C', false, "SYSTEM", std::make_shared<MemoryVolume>());
    vhost.add_drive('E', true, "WSC", std::make_shared<MemoryVolume>());
    vhost.add_drive('D', true, "STICK", std::make_shared<MemoryVolume>());
    // C is fixed and so left out; D comes before E although it was added after it.
    const std::vector<RemovableDrive> expected{{'D', "STICK"}, {'E', "WSC"}};
    EXPECT_EQ(removable_drives(vhost), expected);
    vhost.remove_drive('D');
    EXPECT_EQ(removable_drives(vhost), std::vector<RemovableDrive>{expected[1]});
}

TEST(ReaderInUse, IsListedUnreadAndAgainOnceLetGo)
{
    VirtualHost vhost;
    auto volumes =
        add_drives(vhost, {{'E', true, "WSC", kFirmware}, {'F', true, "STICK", nullptr}});
    ReaderSession holder(setup_for(vhost));
    ASSERT_TRUE(find_reader(holder, "WSC"));
    // Drops the reads made while the holder found the reader, so that the check below sees only
    // those of the listing.
    volumes['E']->reads.clear();
    EXPECT_EQ(describe(attached_readers(setup_for(vhost), removable_drives(vhost))), "E:in-use");
    EXPECT_TRUE(volumes['E']->reads.empty());
    // The holder stays in scope, so it is this call and not its destructor that frees the reader
    // for the next listing.
    holder.let_go();
    EXPECT_EQ(describe(attached_readers(setup_for(vhost), removable_drives(vhost))),
              "E:WSC_PCB02_FW301");
}

} // namespace
