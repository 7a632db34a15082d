// JPEG through libjpeg. libjpeg reports a fatal error by calling
// error_exit, which jumps back here; everything the jump passes over lives
// in one heap object so no automatic C++ object is skipped.
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/image/ImageReaders.h"

namespace platform::image::detail {

namespace {

// base has to stay the first member: libjpeg knows only the address of base, and onError() casts
// that address back to the whole struct to find the jump buffer.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return; the value 1 makes the setjmp in readJpeg()
// return nonzero and take its failure path.
[[noreturn]] void onError(j_common_ptr cinfo)
{
    auto *manager = reinterpret_cast<ErrorManager *>(cinfo->err);
    std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr) {}

struct JpegState {
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    // Stays false when the create call itself jumps out, so the destructor does not destroy a
    // decompressor that was not set up.
    bool created = false;
    Decoded out;
    std::unique_ptr<unsigned char[]> row;
    ~JpegState()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// The body that may be left by the error jump; touches only `s`.
bool decode(JpegState &s, const unsigned char *data, unsigned long size)
{
    jpeg_create_decompress(&s.cinfo);
    s.created = true;
    jpeg_mem_src(&s.cinfo, data, size);
    if (jpeg_read_header(&s.cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    // Done on the header alone, before jpeg_start_decompress allocates its buffers for these
    // dimensions.
    if (!withinLimits(s.cinfo.image_width, s.cinfo.image_height)) {
        s.out.result = LoadResult::TooLarge;
        return false;
    }
    // libjpeg converts YCCK to CMYK but not to RGB, so both four-channel kinds come out as CMYK
    // and the pixel loop makes RGB of them; grey and YCbCr files come out as RGB directly.
    const bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
    s.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&s.cinfo);
    const int width = int(s.cinfo.output_width);
    const int height = int(s.cinfo.output_height);
    const int components = s.cinfo.output_components;
    if (!withinLimits(width, height) || (components != 3 && components != 4)) {
        s.out.result = LoadResult::Damaged;
        return false;
    }
    s.out.image = QImage(width, height, QImage::Format_RGB32);
    if (s.out.image.isNull()) {
        s.out.result = LoadResult::TooLarge;
        return false;
    }
    s.row.reset(new unsigned char[size_t(width) * size_t(components)]);
    // Adobe writes CMYK inverted; that is what every reader expects.
    const bool inverted = cmyk && s.cinfo.saw_Adobe_marker;
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        JSAMPROW rows[1] = {s.row.get()};
        int line = int(s.cinfo.output_scanline);
        if (jpeg_read_scanlines(&s.cinfo, rows, 1) != 1)
            return false;
        QRgb *dst = reinterpret_cast<QRgb *>(s.out.image.scanLine(line));
        const unsigned char *src = s.row.get();
        for (int x = 0; x < width; ++x) {
            if (components == 3) {
                dst[x] = qRgb(src[3 * x], src[3 * x + 1], src[3 * x + 2]);
            } else {
                int c = src[4 * x], m = src[4 * x + 1], y = src[4 * x + 2], k = src[4 * x + 3];
                if (!inverted) {
                    c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k;
                }
                // By now 255 means no ink in each channel, so colour and black multiply. Plain
                // CMYK 0, 255, 255, 127 becomes 255, 0, 0, 128 and gives red 255 * 128 / 255 =
                // 128, green 0, blue 0.
                dst[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&s.cinfo);
    return true;
}

}

Decoded readJpeg(std::span<const unsigned char> bytes)
{
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        Decoded d;
        d.result = LoadResult::Damaged;
        return d;
    }
    auto state = std::make_unique<JpegState>();
    state->out.result = LoadResult::Damaged;
    state->cinfo.err = jpeg_std_error(&state->error.base);
    state->error.base.error_exit = onError;
    state->error.base.output_message = onMessage;
    // A corrupt-data warning (a truncated file among them) means a damaged
    // file; only stray bytes between markers are tolerated.
    state->error.base.emit_message = [](j_common_ptr cinfo, int level) {
        // Negative levels are warnings; zero and above are trace messages, which are ignored.
        if (level < 0 && cinfo->err->msg_code != JWRN_EXTRANEOUS_DATA)
            onError(cinfo);
    };
    // Set before setjmp and not changed after it, so its value is still defined once longjmp
    // returns here.
    JpegState *s = state.get();
    if (setjmp(s->error.jump) == 0) {
        if (decode(*s, bytes.data(), (unsigned long)(bytes.size()))) {
            s->out.result = LoadResult::Ok;
            return std::move(s->out);
        }
    }
    if (s->out.result == LoadResult::Ok)
        s->out.result = LoadResult::Damaged;
    // A fresh object drops partly decoded pixels but keeps the reason, such as TooLarge set in
    // decode().
    Decoded failed;
    failed.result = s->out.result;
    return failed;
}

}
