#!/usr/bin/env python3
"""Writes the two OLE compound files of password-protected workbooks:
xlsx-encrypted-container.xlsx, in which Excel and LibreOffice store an
encrypted new-format workbook, with its two streams "EncryptionInfo" and
"EncryptedPackage"; and xls-password-protected.xls, an old-format workbook
saved with a password to open, whose Workbook stream begins with the BOF
record and the FILEPASS record (RC4 encryption) that says so. The rest is
stand-in bytes: no reader may get past the password anyway."""
import os
import struct

SECTOR = 512
FREE, END, FAT_SECTOR = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD


def entry(name, kind, start, size, child=FREE, left=FREE, right=FREE):
    encoded = (name + "\0").encode("utf-16-le") if name else b""
    return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
            + struct.pack("<III", left, right, child) + b"\0" * 16 + b"\0" * 4 + b"\0" * 16
            + struct.pack("<IQ", start, size))


def record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def workbook_stream():
    bof = record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0005, 0x0DBB, 0x07CC, 0x000100C1, 0x00000406))
    filepass = record(0x002F, struct.pack("<HHH", 1, 1, 1) + bytes(range(16)) + bytes(16) + bytes(16))
    stream = bof + filepass
    while len(stream) < 8 * SECTOR - 4:
        stream += record(0x003C, bytes((len(stream) * 7 + i) & 0xFF for i in range(min(128, 8 * SECTOR - 8 - len(stream)))))
    return stream + record(0x000A, b"")


def compound_file(name, directory, streams):
    """Sector 0 is the FAT, 1 the directory, the streams follow in order."""
    fat = [FAT_SECTOR, END]
    for stream in streams:
        sectors = len(stream) // SECTOR
        fat += list(range(len(fat) + 1, len(fat) + sectors)) + [END]
    fat += [FREE] * (SECTOR // 4 - len(fat))
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16 + struct.pack("<HHHH", 0x3E, 3, 0xFFFE, 9)
              + struct.pack("<H", 6) + b"\0" * 6 + struct.pack("<IIIIIIII", 0, 1, 1, 0, 4096, END, 0, END)
              + struct.pack("<I", 0))
    header += struct.pack("<I", 0) + struct.pack("<I", FREE) * 108
    assert len(header) == SECTOR and len(directory) == SECTOR
    data = header + struct.pack("<%dI" % len(fat), *fat) + directory + b"".join(streams)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), "wb") as f:
        f.write(data)


def main():
    info = b"\x04\x00\x04\x00\x40\x00\x00\x00" + b"\0" * (4096 - 8)  # agile encryption, version 4.4
    package = struct.pack("<Q", 1234) + bytes((i * 7) & 0xFF for i in range(4096 - 8))
    compound_file("xlsx-encrypted-container.xlsx",
                  entry("Root Entry", 5, END, 0, child=2) + entry("EncryptionInfo", 2, 2, len(info))
                  + entry("EncryptedPackage", 2, 10, len(package), left=1) + entry("", 0, FREE, 0),
                  [info, package])
    stream = workbook_stream()
    compound_file("xls-password-protected.xls",
                  entry("Root Entry", 5, END, 0, child=1) + entry("Workbook", 2, 2, len(stream))
                  + entry("", 0, FREE, 0) + entry("", 0, FREE, 0),
                  [stream])


if __name__ == "__main__":
    main()
