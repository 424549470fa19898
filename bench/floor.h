// The floor of each transfer: only the file operations the reader protocol
// needs, made with bare system calls on the mounted reader, and the user's
// file written as the program writes it. Command sectors go to CMD.CMD
// (created anew, one write, synced, closed); replies and windows are read
// with O_DIRECT into aligned memory; an image read from the cartridge goes
// block by block into a file beside the one named, which is synced and then
// renamed into place. Sectors are framed with the virtual reader's own code
// and built before the clock starts, so the floor holds no work of the
// program's kind.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Floor {
  public:
    explicit Floor(std::string mount_point);
    ~Floor();
    Floor(const Floor &) = delete;
    Floor &operator=(const Floor &) = delete;

    // Each is one whole run, as the program's operation of that name makes
    // it: identification read and init first. False when a call failed.
    // The two reads leave what they read in `file`.
    bool dump(int bytes, const std::string &file);
    bool save_read(int bytes, const std::string &file);
    bool save_write(int bytes);
    // Detection, chip erase, device key, programming with `opcode` in
    // chunks of `chunk` bytes of every block but the first `blank_blocks`
    // (blank after the erase: nothing to send), and with `verify` the dump
    // that checks it.
    bool flash(int bytes, uint8_t opcode, int chunk, int blank_blocks, bool verify);

    // The link as the reader's files show it, over `repeats` accesses of
    // each kind: bytes per second of 64 KB window reads, and milliseconds
    // per 512-byte command. False when a call failed.
    bool measure_link(int repeats, double *window_bytes_per_second, double *command_ms);

  private:
    using Sectors = std::vector<uint8_t>;
    bool start();
    bool send(const Sectors &sectors);
    // Reads into the buffer, at `at` bytes from its start (a multiple of
    // 4096, for O_DIRECT).
    bool read(const char *file, uint32_t offset, uint32_t count, uint32_t at = 0);
    bool select(uint32_t reg, uint32_t value);
    // A data command for one 64 KB block, made once and kept.
    const Sectors &block_command(uint8_t opcode, uint32_t address, int chunk, int block);

    std::string dir_;
    uint8_t *buffer_;
    std::map<std::vector<int>, Sectors> blocks_;
};
