"""The picture on a virtual X screen, read from the frame buffer file Xvfb keeps (Xvfb -fbdir DIR
writes DIR/Xvfb_screen0, an XWD image it updates in place as windows draw): pixels of a region at
the moment of asking, and the whole screen as a PNG for a failing test to leave behind."""
import struct
import zlib


class Screen:
    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            head = f.read(100)
        fields = struct.unpack(">25I", head)
        header_size, version = fields[0], fields[1]
        if version != 7:
            raise ValueError("%s is not an XWD image (version %d)" % (path, version))
        self.width, self.height = fields[4], fields[5]
        self.byte_order = fields[7]       # 0: least significant byte first
        self.bits_per_pixel = fields[11]
        self.bytes_per_line = fields[12]
        ncolors = fields[19]
        if self.bits_per_pixel != 32:
            raise ValueError("%s: %d bits a pixel, only 32 are read" % (path, self.bits_per_pixel))
        self.masks = fields[14:17]        # red, green, blue (after the visual class)
        self.pixels_at = header_size + ncolors * 12

    def _byte_of(self, mask):
        """Where a channel's byte stands in a pixel's four."""
        shift = (mask & -mask).bit_length() - 1
        return shift // 8 if self.byte_order == 0 else 3 - shift // 8

    def rows(self, x, y, w, h, step=1):
        """For every `step`-th row of the rectangle at (x, y) of w x h pixels (clipped to the
        screen): its red, green and blue bytes, left to right."""
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.width, x + w), min(self.height, y + h)
        at = [self._byte_of(mask) for mask in self.masks]
        out = []
        with open(self.path, "rb") as f:
            for row in range(y0, y1, step):
                f.seek(self.pixels_at + row * self.bytes_per_line + x0 * 4)
                data = f.read((x1 - x0) * 4)
                out.append(tuple(data[i::4] for i in at))
        return out

    def save_png(self, out):
        raw = b"".join(b"\x00" + bytes(c for px in zip(*channels) for c in px)
                       for channels in self.rows(0, 0, self.width, self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(out, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
