// What the virtual reader's tools say about themselves: asked for help they
// print their usage on standard output and succeed; called wrongly they
// print it on standard error and fail, and mount nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Call {
    const char *name;
    std::string command; // run by the shell
    bool to_stdout;      // usage expected on stdout (else stderr)
    int exit_code;
    std::vector<std::string> mentions;
};

// Runs `command` and returns the chosen stream's text and the exit code.
std::string run(const std::string &command, bool stdout_wanted, int &exit_code)
{
    const std::string redirect = stdout_wanted ? " 2>/dev/null" : " 2>&1 >/dev/null";
    FILE *p = popen((command + redirect).c_str(), "r");
    std::string text;
    char buf[4096];
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        text.append(buf, n);
    const int status = p ? pclose(p) : -1;
    exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return text;
}

const std::string kReader = WSC_VIRTUAL_READER;
const std::string kFirmwareTool = WSC_FIRMWARE_TOOL;

class ToolUsage : public testing::TestWithParam<Call> {};

TEST_P(ToolUsage, PrintsUsage)
{
    const Call &c = GetParam();
    int exit_code = -1;
    const std::string text = run(c.command, c.to_stdout, exit_code);
    EXPECT_EQ(exit_code, c.exit_code);
    EXPECT_NE(text.find("usage: "), std::string::npos) << text;
    for (const std::string &m : c.mentions)
        EXPECT_NE(text.find(m), std::string::npos) << m << " missing from:\n" << text;
}

const std::vector<std::string> kReaderOptions = {"--rom", "--flash", "--mask-rom", "--help"};
const std::vector<std::string> kFirmwareCommands = {"image IDENTIFICATION OUT",
                                                    "checksums IDENTIFICATION"};

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolUsage,
    testing::Values(
        Call{"ReaderHelp", kReader + " --help", true, 0, kReaderOptions},
        Call{"ReaderShortHelp", kReader + " -h", true, 0, kReaderOptions},
        // -h is help even after a mount point; nothing is mounted.
        Call{"ReaderHelpAfterMountPoint", kReader + " /nonexistent -h", true, 0, {}},
        Call{"ReaderNoMountPoint", kReader, false, 2, {"no mount point"}},
        Call{"ReaderUnknownDashOption", kReader + " /nonexistent -x", false, 2, {"bad option: -x"}},
        Call{"FirmwareToolHelp", kFirmwareTool + " --help", true, 0, kFirmwareCommands},
        Call{"FirmwareToolNoCommand", kFirmwareTool, false, 2, kFirmwareCommands},
        Call{"FirmwareToolUnknownCommand", kFirmwareTool + " flash X", false, 2,
             kFirmwareCommands}),
    [](const testing::TestParamInfo<Call> &info) { return std::string(info.param.name); });

} // namespace
