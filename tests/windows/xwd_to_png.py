#!/usr/bin/env python3
"""Turns an X window dump of an Xvfb screen (xwd -root) into a PNG, cropped to
WIDTHxHEIGHT from the top left when given: the screenshots of the Windows tests.
    xwd_to_png.py IN.xwd OUT.png [WIDTH HEIGHT]
read_xwd() is shared with the tests that look at the screen's colours."""
import struct
import sys
import zlib


def _shift(mask):
    return (mask & -mask).bit_length() - 1


def read_xwd(path, max_width=None, max_height=None):
    """Rows of (red, green, blue) pixels of a TrueColor dump, from the top left, at most
    max_width x max_height of them."""
    data = open(path, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, ncolors = fields[0], fields[19]
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    # A depth-24 screen may keep its pixels in 3 bytes (Xvfb's 24 bits per pixel) or 4; the
    # lines can be longer than their pixels.
    if bits_per_pixel not in (24, 32) or bytes_per_line < width * bits_per_pixel // 8:
        sys.exit(f'{path}: {bits_per_pixel}-bit pixels in {bytes_per_line}-byte lines')
    step = bits_per_pixel // 8
    order = 'little' if byte_order == 0 else 'big'
    shifts = [_shift(mask) for mask in masks]
    pixels = data[header_size + ncolors * 12:]
    width = min(width, max_width or width)
    height = min(height, max_height or height)
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
        row = []
        for x in range(width):
            value = int.from_bytes(line[x * step:x * step + step], order)
            row.append(tuple((value & mask) >> shift for mask, shift in zip(masks, shifts)))
        rows.append(row)
    return rows


def write_png(path, rows):
    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))

    body = b''.join(b'\0' + bytes(c for pixel in row for c in pixel) for row in rows)
    png = b'\x89PNG\r\n\x1a\n' + chunk(
        b'IHDR', struct.pack('>IIBBBBB', len(rows[0]), len(rows), 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(body, 6)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def main():
    size = [int(n) for n in sys.argv[3:5]] if len(sys.argv) > 4 else [None, None]
    write_png(sys.argv[2], read_xwd(sys.argv[1], *size))


if __name__ == '__main__':
    main()
