/*
 * Converts between float samples and an Ogg Vorbis file held in memory. Encoding runs samples
 * through libvorbis analysis into packets, gathers those into Ogg pages and appends each page to
 * the result, with the header packets first. Decoding lets vorbisfile pull bytes through
 * ReadMemory and collects the samples it hands back.
 */
#include "vorbis_codec.h"

#include <algorithm>
#include <cstring>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace {

constexpr int FixedSerial = 0x5a454b55; // "ZEKU"
// Variable bit rate, quality 0.3: about 80 kbit/s for this mono music.
constexpr float Quality = 0.3f;
constexpr int Chunk = 1024;

void AppendPage(std::vector<uint8_t> &out, const ogg_page &page) {
    // The page points into the stream's own buffers, so its bytes are copied out before the next
    // libogg call on that stream.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// A read position over borrowed bytes: the vector must outlive the decoder, and at never passes
// its size.
struct MemoryFile {
    const std::vector<uint8_t> *bytes;
    size_t at;
};

size_t ReadMemory(void *into, size_t size, size_t count, void *source) {
    MemoryFile &file = *static_cast<MemoryFile *>(source);
    const size_t wanted = size * count;
    const size_t given = std::min(wanted, file.bytes->size() - file.at);
    std::memcpy(into, file.bytes->data() + file.at, given);
    file.at += given;
    // Counts whole items as fread does; 0 at the end tells vorbisfile there is no more.
    return size == 0 ? 0 : given / size;
}

} // namespace

std::vector<uint8_t> EncodeVorbis(const std::vector<float> &samples, int32_t sampleRate) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 1, sampleRate, Quality);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "ZEKU");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, FixedSerial);

    std::vector<uint8_t> out;
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // Flushing forces the headers out even when a page is not full, so audio starts on a new page,
    // as Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }

    // Samples go in a chunk at a time; a chunk of none marks the end, and
    // the page holding the last packet ends the stream.
    size_t at = 0;
    bool ended = false;
    while (!ended) {
        // 2500 samples give counts of 1024, 1024, 452 and then 0; empty input gives 0 at once.
        const size_t count = std::min(samples.size() - at, size_t{Chunk});
        if (count > 0) {
            std::copy_n(samples.data() + at, count, vorbis_analysis_buffer(&dsp, Chunk)[0]);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        at += count;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(out, page);
                    ended = ogg_page_eos(&page) != 0;
                }
            }
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<float> DecodeVorbis(const std::vector<uint8_t> &bytes) {
    MemoryFile source{&bytes, 0};
    // Without a seek callback the file is read straight through, and without a close callback the
    // caller's bytes are left alone.
    const ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        return {};
    }
    std::vector<float> samples;
    for (;;) {
        float **channels = nullptr;
        int section = 0;
        const long count = ov_read_float(&file, &channels, Chunk, &section);
        // 0 is the end and a negative count an error; both stop the loop and keep what was decoded
        // so far.
        if (count <= 0) {
            break;
        }
        samples.insert(samples.end(), channels[0], channels[0] + count);
    }
    ov_clear(&file);
    return samples;
}
