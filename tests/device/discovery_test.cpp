// Finding the reader's drive on a virtual host, from both sides.
#include "device/cartridge_commands.h"
#include "support/reader_fixture.h"

#include <cstring>

namespace {

// A case gives the drives of the host and what each side must make of them. The two sides are
// scanned one after the other on the same host, and each keeps its own choice, so `application`
// and `maintenance` may differ.
struct DiscoveryCase {
    const char *name;
    std::vector<DriveSpec> drives;
    char application; // drive the application side picks; 0 for none
    char maintenance; // drive the maintenance side picks; 0 for none
    // Exact output of find_reader, one line for each drive whose identification it asks for. A
    // drive dropped for its type or label leaves no line; one that fails to answer leaves a bare
    // "FW:".
    std::string fw_lines;
};

void PrintTo(const DiscoveryCase &c, std::ostream *os)
{
    *os << c.name;
}

class Discovery : public ::testing::TestWithParam<DiscoveryCase> {
  protected:
    void SetUp() override { volumes = add_drives(vhost, GetParam().drives); }

    // The drive the application side now sends to.
    char application_drive()
    {
        init_device(application);
        for (const auto &v : volumes)
            if (!v.second->commands.empty())
                return v.first;
        return 0;
    }

    VirtualHost vhost;
    std::map<char, std::shared_ptr<RecordingVolume>> volumes;
    std::string fw_lines;
    ReaderSession application{
        setup_for(vhost, [this](const std::string &line) { fw_lines += line + "\n"; })};
    ReaderSession maintenance{setup_for(vhost)};
};

TEST_P(Discovery, PicksTheRightDrive)
{
    const DiscoveryCase &c = GetParam();
    const bool found = find_reader(application, "WSC");
    EXPECT_EQ(fw_lines, c.fw_lines);
    EXPECT_EQ(found, c.application != 0);
    if (found) {
        EXPECT_EQ(application_drive(), c.application);
    }

    application.let_go();
    const bool maintenance_found = find_maintenance_reader(maintenance);
    EXPECT_EQ(maintenance_found, c.maintenance != 0);
    if (maintenance_found) {
        EXPECT_EQ(maintenance.letter(), c.maintenance);
        const DriveSpec *d = nullptr;
        for (const DriveSpec &s : c.drives)
            if (s.letter == c.maintenance)
                d = &s;
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char *>(maintenance.identification()),
                     d->identification);
    }
}

const char *kFirmware = "WSC_PCB02_FW301";
const char *kBootloader = "BOOT_WSC300";

// The application side matches the label by its start ("WSC-2" passes) and goes on past a
// bootloader. The maintenance side ignores labels and takes a bootloader too, but not a reader on
// A or C. Neither takes the fixed disk D.
INSTANTIATE_TEST_SUITE_P(
    Drives, Discovery,
    ::testing::Values(
        DiscoveryCase{"bootloader_on_E_firmware_on_F",
                      {{'E', true, "WSC", kBootloader}, {'F', true, "WSC", kFirmware}},
                      'F',
                      'E',
                      "FW:BOOT_WSC300\nFW:WSC_PCB02_FW301\n"},
        DiscoveryCase{"two_readers_first_wins",
                      {{'E', true, "WSC", kFirmware}, {'F', true, "WSC", kFirmware}},
                      'E',
                      'E',
                      "FW:WSC_PCB02_FW301\n"},
        DiscoveryCase{"wrongly_labelled_reader", {{'E', true, "NO NAME", kFirmware}}, 0, 'E', ""},
        DiscoveryCase{
            "reader_on_A", {{'A', true, "WSC", kFirmware}}, 'A', 0, "FW:WSC_PCB02_FW301\n"},
        DiscoveryCase{
            "reader_on_C", {{'C', true, "WSC", kFirmware}}, 'C', 0, "FW:WSC_PCB02_FW301\n"},
        DiscoveryCase{"fixed_disk_is_passed_over",
                      {{'D', false, "WSC", kFirmware}, {'G', true, "WSC-2", kFirmware}},
                      'G',
                      'G',
                      "FW:WSC_PCB02_FW301\n"},
        DiscoveryCase{"unreadable_identification_is_no_reader",
                      {{'E', true, "WSC", nullptr}, {'F', true, "USB", kFirmware}},
                      0,
                      'F',
                      "FW:\n"},
        DiscoveryCase{"no_drives", {}, 0, 0, ""}),
    [](const ::testing::TestParamInfo<DiscoveryCase> &info) {
        return std::string(info.param.name);
    });

// The reply buffer still holds the identification of an earlier scan: a
// drive whose identification cannot be read must not pass on it.
TEST(DiscoveryAfterAnEarlierScan, FailedIdentificationReadIsNotARead)
{
    VirtualHost vhost;
    auto volume = std::make_shared<RecordingVolume>();
    volume->put("H-DRIVER.DMP", reply_file(kFirmware));
    vhost.add_drive('E', true, "WSC", volume);
    std::string lines;
    ReaderSession session(setup_for(vhost, [&](const std::string &l) { lines += l + "\n"; }));
    EXPECT_TRUE(find_reader(session, "WSC"));
    volume->refuse_replies = true;
    EXPECT_FALSE(find_reader(session, "WSC"));
    EXPECT_EQ(lines, "FW:WSC_PCB02_FW301\nFW:\n");
}

// A reader that another user holds is passed over unread and said to be in
// use, on both sides; once let go it is found again.
TEST(DiscoveryOfAReaderInUse, IsRefusedWithoutTouchingIt)
{
    VirtualHost vhost;
    auto volumes = add_drives(vhost, {{'E', true, "WSC", kFirmware}});
    ReaderSession holder(setup_for(vhost));
    ASSERT_TRUE(find_reader(holder, "WSC"));
    volumes['E']->reads.clear();

    ReaderSetup setup = setup_for(vhost);
    setup.lock_wait_ms = 0;
    ReaderSession other(setup);
    EXPECT_FALSE(find_reader(other, "WSC"));
    EXPECT_TRUE(other.met_reader_in_use());
    EXPECT_FALSE(find_maintenance_reader(other));
    EXPECT_TRUE(other.met_reader_in_use());
    EXPECT_TRUE(volumes['E']->reads.empty());
    EXPECT_TRUE(volumes['E']->commands.empty());

    holder.let_go();
    EXPECT_TRUE(find_reader(other, "WSC"));
    EXPECT_FALSE(other.met_reader_in_use());
}

} // namespace
