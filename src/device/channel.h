// The command channel: finds the reader's drive, sends 512-byte command
// sectors to CMD.CMD and reads the reply file H-DRIVER.DMP and the window
// file DUMP.ROM with host caching off. Two discoveries share the framing:
// the application one (cartridge operations) and the maintenance one
// (firmware update); either resolves the session it is given.
//
// Every function reports by return value only and never words a message.
#pragma once

#include "device/command_sector.h"
#include "device/reader_session.h"

#include <cstdint>
#include <string>

// ---- application side -------------------------------------------------

// What a reader's volume label and identification begin with under its
// normal firmware: the prefix every cartridge operation looks for.
constexpr char kReaderPrefix[] = "WSC";

// Scans A: to Z: for the first removable drive whose volume label and
// identification block both begin with `prefix` (3 characters), holding
// each candidate for the session while it is looked at. Logs
// "FW:<identification>" for every candidate. True when found; the
// identification is then in the session's reply buffer.
bool find_reader(ReaderSession &session, const char *prefix);
// Stamps marker and check bytes into every sector of `sectors` and writes
// them to CMD.CMD of the session's reader in one write. Bytes written; 0 on
// failure or when `length` is negative or not a multiple of 512.
int send_command_sectors(ReaderSession &session, uint8_t *sectors, int length);
// Reads `count` bytes at `offset` of the reply file / window file. Counts
// under 1024 go through a 1024-byte read into the session's reply buffer.
// 0 when nothing could be read (the destination is then zeroed).
int read_reply(ReaderSession &session, int offset, void *dest, int count);
int read_window(ReaderSession &session, int address, void *dest, int count);

// ---- maintenance side -------------------------------------------------

// Scans D: to Z: for the first removable drive with a readable reply file
// and keeps its 16-byte identification block in the session.
bool find_maintenance_reader(ReaderSession &session);
// After the reader restarted: keeps to the reader found last (the same
// volume, or the one back where it was). False when it is not there.
bool find_same_reader(ReaderSession &session);
// Reads `count` bytes at `offset` of `path` ("E:\H-DRIVER.DMP": on the
// session's reader when its drive, else on the host as it stands). `count`
// or the bytes read on success, 0 on any failure.
int read_maintenance_reply(ReaderSession &session, const char *path, void *dest, int count,
                           int offset);

// ---- status -----------------------------------------------------------

// The identification text of the session's reader (the reply file's block,
// up to its first NUL), read without sending a command. False when the
// reply file cannot be read; one that is not there (a reader restarting
// shows no files) is not even opened.
bool read_identification(ReaderSession &session, std::string *identification);

// ---- host file helpers ------------------------------------------------

// One uncached read of `count` bytes at `offset` of `path` on `host` as it
// stands (never a session's resolved reader). Bytes read; 0 when the file
// cannot be opened or read.
int read_file_unbuffered(Host &host, const char *path, void *buffer, int count, int offset);

// True when the folder of `path` is the root of a reader's drive (its reply
// file is there): the reader takes the files of its drive as commands, so
// no output may go there.
bool on_reader_drive(Host &host, const char *path);
