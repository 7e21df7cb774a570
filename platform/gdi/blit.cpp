// Copies between device contexts: BitBlt and the nearest-pixel StretchBlt.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/dc.h"

namespace {

// One side of a copy along one axis: where it starts, how long it is, and
// whether it runs backwards (a negative extent mirrors the picture).
struct Span {
    int64_t start;
    int64_t length;
    bool reversed;
};

Span SpanOf(int start, int extent) {
    if (extent < 0) return Span{int64_t(start) + extent, -int64_t(extent), true};
    return Span{start, extent, false};
}

// The source index of destination index i, nearest pixel by pixel centres.
int64_t SourceIndex(const Span& dest, const Span& src, int64_t i) {
    int64_t offset = i - dest.start;
    if (dest.reversed != src.reversed) offset = dest.length - 1 - offset;
    // In 128 bits: a far-off start makes the product too large for 64.
    return src.start + int64_t((__int128(2 * offset + 1) * src.length) / (2 * __int128(dest.length)));
}

// The source pixels, copied aside when the source and the destination share
// their pixels, so that an overlapping copy reads what was there before.
struct Source {
    const uint32_t* pixels;
    int width;
    int height;
    int pitch;
    std::vector<uint32_t> copy;
};

Source SourceOf(const gdi::Canvas& src, const gdi::Canvas& dest) {
    Source source{src.pixels, src.width, src.height, src.pitch, {}};
    if (src.pixels == dest.pixels) {
        source.copy.resize(size_t(src.height) * size_t(src.pitch));
        std::memcpy(source.copy.data(), src.pixels, source.copy.size() * sizeof(uint32_t));
        source.pixels = source.copy.data();
    }
    return source;
}

// Both sides are walked in program pixels, so a copy at any scale is the 1x copy
// enlarged. Between surfaces of the same scale every device pixel of a program
// pixel comes along (text drawn at the larger size stays sharp); from a 1x
// bitmap each pixel is replicated, and to one each program pixel gives its first.
void Copy(const gdi::Canvas& dest, Span dx, Span dy, const gdi::Canvas& src, Span sx, Span sy) {
    const int64_t left = std::max<int64_t>(dx.start + dest.origin.x, dest.clip.left);
    const int64_t right = std::min<int64_t>(dx.start + dx.length + dest.origin.x, dest.clip.right);
    const int64_t top = std::max<int64_t>(dy.start + dest.origin.y, dest.clip.top);
    const int64_t bottom = std::min<int64_t>(dy.start + dy.length + dest.origin.y, dest.clip.bottom);
    if (left >= right || top >= bottom) return;
    // Work in pixel coordinates on both sides.
    dx.start += dest.origin.x;
    dy.start += dest.origin.y;
    sx.start += src.origin.x;
    sy.start += src.origin.y;
    const Source source = SourceOf(src, dest);
    const bool plainRows = dx.length == sx.length && dx.reversed == sx.reversed;
    const int ds = dest.scale;
    const int ss = src.scale;
    const bool sameScale = ds == ss;
    const int64_t sourceWidth = source.width / ss;
    const int64_t sourceHeight = source.height / ss;
    const bool mirrorX = dx.reversed != sx.reversed;
    const bool mirrorY = dy.reversed != sy.reversed;

    for (int64_t deviceY = top * ds; deviceY < bottom * ds; ++deviceY) {
        const int64_t y = deviceY / ds;
        const int64_t subY = deviceY % ds;
        const int64_t srcY = SourceIndex(dy, sy, y);
        if (srcY < 0 || srcY >= sourceHeight) continue;
        const int64_t srcDeviceY = srcY * ss + (sameScale ? (mirrorY ? ds - 1 - subY : subY) : 0);
        const uint32_t* srcRow = source.pixels + srcDeviceY * source.pitch;
        uint32_t* destRow = dest.pixels + deviceY * dest.pitch;
        if (plainRows) {
            // Unscaled rows: the part that lies inside the source, as one block
            // copy when both sides have the same scale.
            const int64_t shift = sx.start - dx.start;
            const int64_t from = std::max<int64_t>(left, -shift);
            const int64_t to = std::min<int64_t>(right, sourceWidth - shift);
            if (from >= to) continue;
            if (sameScale) {
                std::memcpy(destRow + from * ds, srcRow + (from + shift) * ds, size_t(to - from) * ds * sizeof(uint32_t));
            } else {
                for (int64_t x = from; x < to; ++x) {
                    std::fill_n(destRow + x * ds, ds, srcRow[(x + shift) * ss]);
                }
            }
            continue;
        }
        if (ds == 1) {
            for (int64_t x = left; x < right; ++x) {
                const int64_t srcX = SourceIndex(dx, sx, x);
                if (srcX >= 0 && srcX < sourceWidth) destRow[x] = srcRow[srcX * ss];
            }
            continue;
        }
        for (int64_t deviceX = left * ds; deviceX < right * ds; ++deviceX) {
            const int64_t subX = deviceX % ds;
            const int64_t srcX = SourceIndex(dx, sx, deviceX / ds);
            if (srcX < 0 || srcX >= sourceWidth) continue;
            destRow[deviceX] = srcRow[srcX * ss + (sameScale ? (mirrorX ? ds - 1 - subX : subX) : 0)];
        }
    }
}

BOOL Blit(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
          DWORD rop) {
    gdi::Canvas to, from;
    if (rop != SRCCOPY || !gdi::CanvasOf(dest, to) || !gdi::CanvasOf(src, from)) return FALSE;
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return FALSE;
    if (to.pixels == nullptr || from.pixels == nullptr) return TRUE;
    Copy(to, SpanOf(x, width), SpanOf(y, height), from, SpanOf(srcX, srcWidth), SpanOf(srcY, srcHeight));
    return TRUE;
}

}  // namespace

// Pixels outside the source are left as they were in the destination.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    if (width < 0 || height < 0) return FALSE;
    return Blit(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
    return Blit(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}
