/*
 * Encodes interleaved float samples into an in-memory Ogg Vorbis stream at variable bitrate. The
 * three header packets are flushed onto pages first. The audio is then fed in chunks of up to 1024
 * frames, and each finished packet is paged out as it comes. A last flush writes what remains, and
 * the encoder states are cleared in reverse order of setup.
 */
#include "tools/mkdata/ogg_encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

std::vector<uint8_t> EncodeOggVorbis(int rate, int channels, const std::vector<float>& samples, float quality,
                                     int serial)
{
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // A nonzero result means the settings were refused; only info exists yet, so only it is
    // cleared.
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_page page;
    auto emit = [&](bool flush) {
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        }
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing puts the headers on pages of their own, so the audio starts on a fresh page.
    emit(true);

    // A partial trailing frame is dropped: five stereo samples give two frames.
    const size_t frames = samples.size() / size_t(channels);
    for (size_t at = 0;;) {
        const size_t n = std::min<size_t>(1024, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, 1024);
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * size_t(channels) + size_t(c)];
        vorbis_analysis_wrote(&dsp, int(n));   // 0 marks the end
        at += n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                emit(false);
            }
        }
        // Breaking only after the drain lets the blocks released by the zero-length write reach
        // the stream.
        if (n == 0) break;
    }
    // Writes the last, partly filled page.
    emit(true);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
