// The command channel: finds the reader's drive, sends 512-byte command
// sectors to CMD.CMD and reads the reply file H-DRIVER.DMP and the window
// file DUMP.ROM with host caching off. Two sides share the framing: the
// application side (cartridge operations) and the maintenance side (firmware
// update); each keeps its own process-wide state.
//
// Every function reports by return value only and never words a message.
#pragma once

#include "command_sector.h"
#include "host.h"

#include <cstdint>
#include <string>

// ---- application side -------------------------------------------------

// Scans A: to Z: for the first removable drive whose volume label and
// identification block both begin with `prefix` (3 characters). Prints
// "FW:<identification>" for every candidate. True when found.
bool find_reader(const char *prefix);
// Stamps marker and check bytes into every sector of `sectors` and writes
// them to CMD.CMD in one write. Bytes written; 0 on failure or when
// `length` is negative or not a multiple of 512.
int send_command_sectors(uint8_t *sectors, int length);
// Reads `count` bytes at `offset` of the reply file / window file. Counts
// under 1024 go through a 1024-byte read whose result is returned.
// 0 when nothing could be read (the destination is then zeroed).
int read_reply(int offset, void *dest, int count);
int read_window(int address, void *dest, int count);
// The 1024-byte buffer shared by short reads and discovery.
uint8_t *reply_buffer();

// ---- maintenance side -------------------------------------------------

namespace maintenance {
// Scans D: to Z: for the first removable drive with a readable reply file
// and keeps its letter and 16-byte identification block.
bool find_maintenance_reader();
// After the reader restarted: keeps to the reader found last (the same
// volume, or the one back where it was). False when it is not there.
bool find_same_reader();
// As ::send_command_sectors, on the maintenance drive.
int send_command_sectors(uint8_t *sectors, int length);
// The identification block of the drive found last (16 bytes).
const uint8_t *identification();
char drive_letter();
} // namespace maintenance

// Reads `count` bytes at `offset` of `path` (see the channel's read rules).
// `count` or the bytes read on success, 0 on any failure.
int read_maintenance_reply(const char *path, void *dest, int count, int offset);

// ---- status -----------------------------------------------------------

// The identification text of drive `letter` (the reply file's block, up to
// its first NUL), read without touching either side's state and without
// sending a command. False when the reply file cannot be read.
bool read_identification(char letter, std::string *identification);

// ---- host file helpers ------------------------------------------------

// One uncached read of `count` bytes at `offset` of `path` on the host as it
// stands (never a side's resolved reader). Bytes read; 0 when the file
// cannot be opened or read.
int read_file_unbuffered(const char *path, void *buffer, int count, int offset);

// True when the folder of `path` is the root of a reader's drive (its reply
// file is there): the reader takes the files of its drive as commands, so
// no output may go there.
bool on_reader_drive(const char *path);
