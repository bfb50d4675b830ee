#!/usr/bin/env python3
"""Writes xlsx-encrypted-container.xlsx: the OLE compound file in which Excel
and LibreOffice store a password-protected workbook, with its two streams
"EncryptionInfo" and "EncryptedPackage" (filled with stand-in bytes; no
reader may get past the password anyway)."""
import os
import struct

SECTOR = 512
FREE, END, FAT_SECTOR = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD


def entry(name, kind, start, size, child=FREE, left=FREE, right=FREE):
    encoded = (name + "\0").encode("utf-16-le") if name else b""
    return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
            + struct.pack("<III", left, right, child) + b"\0" * 16 + b"\0" * 4 + b"\0" * 16
            + struct.pack("<IQ", start, size))


def main():
    info = b"\x04\x00\x04\x00\x40\x00\x00\x00" + b"\0" * (4096 - 8)  # agile encryption, version 4.4
    package = struct.pack("<Q", 1234) + bytes((i * 7) & 0xFF for i in range(4096 - 8))
    # Sectors: 0 FAT, 1 directory, 2-9 EncryptionInfo, 10-17 EncryptedPackage.
    fat = [FAT_SECTOR, END] + list(range(3, 10)) + [END] + list(range(11, 18)) + [END]
    fat += [FREE] * (SECTOR // 4 - len(fat))
    directory = (entry("Root Entry", 5, END, 0, child=2) + entry("EncryptionInfo", 2, 2, len(info))
                 + entry("EncryptedPackage", 2, 10, len(package), left=1) + entry("", 0, FREE, 0))
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16 + struct.pack("<HHHH", 0x3E, 3, 0xFFFE, 9)
              + struct.pack("<H", 6) + b"\0" * 6 + struct.pack("<IIIIIIII", 0, 1, 1, 0, 4096, END, 0, END)
              + struct.pack("<I", 0))
    header += struct.pack("<I", 0) + struct.pack("<I", FREE) * 108
    assert len(header) == SECTOR
    data = header + struct.pack("<%dI" % len(fat), *fat) + directory + info + package
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "xlsx-encrypted-container.xlsx"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
