"""The pixels of a PNG file, to compare the page's pictures with the native program's screenshots,
with no package beyond Python's own."""
import struct
import zlib


def png_pixels(data):
    """The size and RGB bytes of a non-interlaced PNG: 8-bit RGB or RGBA, or a palette."""
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    at, chunks, header, palette = 8, b'', None, b''
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = body
        elif kind == b'IDAT':
            chunks += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 3: 1, 6: 4}[colour]
    assert interlace == 0 and (colour == 3 or depth == 8), header
    step = max(1, depth * channels // 8)
    stride = (width * depth * channels + 7) // 8
    raw = zlib.decompress(chunks)
    out, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        if colour == 3:
            for x in range(width):
                bit = x * depth
                index = (line[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)
                out += palette[3 * index:3 * index + 3]
        else:
            for x in range(width):
                out += line[x * channels:x * channels + 3]
    return width, height, bytes(out)
