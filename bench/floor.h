// The floor of each transfer: only the file operations the reader protocol
// needs, made with bare system calls on the mounted reader. Command sectors
// go to CMD.CMD (created anew, one write, synced, closed); replies and
// windows are read with O_DIRECT into aligned memory. Sectors are framed with
// the virtual reader's own code and built before the clock starts, so the
// floor holds no work of the program's kind.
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
    bool dump(int bytes);
    bool save_read(int bytes);
    bool save_write(int bytes);
    // Detection, chip erase, device key, programming with `opcode` in
    // chunks of `chunk` bytes, and the dump that checks it.
    bool flash_and_verify(int bytes, uint8_t opcode, int chunk);

  private:
    using Sectors = std::vector<uint8_t>;
    bool start();
    bool send(const Sectors &sectors);
    bool read(const char *file, uint32_t offset, uint32_t count);
    bool select(uint32_t reg, uint32_t value);
    // A data command for one 64 KB block, made once and kept.
    const Sectors &block_command(uint8_t opcode, uint32_t address, int chunk, int block);

    std::string dir_;
    uint8_t *buffer_;
    std::map<std::vector<int>, Sectors> blocks_;
};
