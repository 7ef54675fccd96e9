#!/usr/bin/env python3
"""Turns an X window dump of a 24-bit Xvfb screen (xwd -root) into a PNG, cropped to
WIDTHxHEIGHT from the top left when given: the screenshots of the Windows tests.
    xwd_to_png.py IN.xwd OUT.png [WIDTH HEIGHT]"""
import struct
import sys
import zlib


def main():
    data = open(sys.argv[1], 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, ncolors = fields[0], fields[19]
    width, height = fields[4], fields[5]
    bits_per_pixel, bytes_per_line, byte_order = fields[11], fields[12], fields[7]
    # Xvfb's depth 24 keeps each pixel in 4 bytes, whatever bits_per_pixel says.
    if bytes_per_line < width * 4 or bits_per_pixel not in (24, 32):
        sys.exit('only 4-byte pixels are read')
    pixels = data[header_size + ncolors * 12:]
    out_w = min(width, int(sys.argv[3])) if len(sys.argv) > 4 else width
    out_h = min(height, int(sys.argv[4])) if len(sys.argv) > 4 else height
    rows = []
    for y in range(out_h):
        line = pixels[y * bytes_per_line:y * bytes_per_line + out_w * 4]
        row = bytearray(b'\0')
        for x in range(out_w):
            b0, b1, b2, _ = line[x * 4:x * 4 + 4]
            row += bytes((b2, b1, b0)) if byte_order == 0 else bytes((b1, b2, line[x * 4 + 3]))
        rows.append(bytes(row))

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', out_w, out_h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b'')
    open(sys.argv[2], 'wb').write(png)


main()
