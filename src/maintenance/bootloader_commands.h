// The bootloader command set (class byte 0xF0), sent through the maintenance
// side of the command channel to the drive find_maintenance_reader() found.
#pragma once

#include <cstdint>

// Bytes written by the send (512), or 0.
int bl_reboot(uint8_t flags);
int bl_finish();
int bl_init();
int bl_erase_page(uint32_t address);
// The block's 16-bit checksum; 0 when the reply read fails.
uint16_t bl_read_checksum(uint32_t address);
// `length` a multiple of 256, 256 bytes per sector. Bytes written; 0.
int bl_write_block(uint32_t address, const uint8_t *data, int length);
// True when the command was written and `count` reply bytes were read.
bool bl_read_device_key(uint8_t *dest, int count);
