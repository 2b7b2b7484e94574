/*
 * Turns stereo float samples into MP3 or Ogg Vorbis bytes in memory, and reads sound files back
 * into such samples. encodeSound goes by the format it is given, which formatForName can derive
 * from a file name, while decodeSoundFile goes by the file's first bytes. When encoding or
 * decoding fails, the result is false with a message in *error, and the output may already hold
 * part of the data, so use it only after true.
 */
#include "tools/gen/AudioCodec.h"

#include <lame.h>
#include <mpg123.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

namespace orchard_sound {

namespace {

// The length test comes first because the subtraction is unsigned and would wrap for a name
// shorter than the tail. Case counts: "A.MP3" does not match ".mp3".
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool encodeMp3(const StereoBuffer& sound, bool music, std::string* bytes, std::string* error) {
    // The generator encodes on several threads; LAME fills some tables of its own on first
    // use, so setting an encoder up is done one at a time.
    static std::mutex setUp;
    std::unique_lock<std::mutex> settingUp(setUp);
    // Closes the encoder on every return. It is declared after the lock, so a failure during
    // set-up closes it while the lock is still held.
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), lame_close);
    if (!lame) {
        *error = "LAME could not start";
        return false;
    }
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), 2);
    lame_set_mode(lame.get(), JOINT_STEREO);
    // Variable bit rate: the quiet, simple stretches of the music cost little. The tracks are
    // long, so they get a slightly leaner setting than the short effects.
    lame_set_VBR(lame.get(), vbr_default);
    lame_set_VBR_quality(lame.get(), music ? 7.0f : 4.0f);
    lame_set_quality(lame.get(), 3);
    // No ID3 tag: the file starts with the LAME tag frame, which carries the encoder delay and
    // padding that decoders trim to give back the exact length.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        *error = "LAME rejected its settings";
        return false;
    }
    // Set-up is over, so other threads may start theirs while this one encodes.
    settingUp.unlock();
    const size_t frames = sound.frames();
    const size_t chunk = 8192;
    // LAME's stated worst case is 1.25 times the samples plus 7200 bytes, here 17440. A larger
    // chunk needs a larger buffer, which this expression provides.
    std::vector<unsigned char> out(chunk * 5 / 4 + 7200);
    bytes->clear();
    for (size_t at = 0; at < frames; at += chunk) {
        // The last chunk is shorter: 20000 frames go in as 8192, 8192 and 3616.
        int n = static_cast<int>(std::min(chunk, frames - at));
        int got = lame_encode_buffer_ieee_float(lame.get(), sound.left.data() + at,
                                                sound.right.data() + at, n, out.data(),
                                                static_cast<int>(out.size()));
        // Zero is a normal answer, as LAME holds samples back until it can finish a frame; only
        // negative values are errors.
        if (got < 0) {
            *error = "LAME failed to encode (code " + std::to_string(got) + ")";
            return false;
        }
        bytes->append(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(got));
    }
    // Gets out the samples still held back. It has to come before the tag is fetched, since the
    // tag describes the finished stream.
    int got = lame_encode_flush(lame.get(), out.data(), static_cast<int>(out.size()));
    if (got < 0) {
        *error = "LAME failed to finish (code " + std::to_string(got) + ")";
        return false;
    }
    bytes->append(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(got));
    // The first frame was left empty for the tag, which is only known now.
    std::vector<unsigned char> tag(4096);
    size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    // LAME returns the size it needs when the buffer is too small, so a value above tag.size()
    // means nothing usable was written. The last test keeps the copy below inside the encoded
    // bytes.
    if (tagSize == 0 || tagSize > tag.size() || tagSize > bytes->size()) {
        *error = "LAME gave no tag frame";
        return false;
    }
    std::memcpy(bytes->data(), tag.data(), tagSize);
    return true;
}

// Feeds the samples through the Vorbis encoder and collects the resulting Ogg pages in bytes.
// Set-up runs from info to stream, and the clean-up at the end goes the other way.
bool encodeOgg(const StereoBuffer& sound, std::string* bytes, std::string* error) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kSampleRate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        *error = "the Vorbis encoder rejected its settings";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "orchard_gen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed stream serial number keeps the bytes the same from run to run.
    ogg_stream_init(&stream, 0x4f474c57);
    bytes->clear();
    ogg_page page;
    // A page only points into memory owned by the stream, so it is copied out before the stream is
    // touched again.
    auto writePage = [&] {
        bytes->append(reinterpret_cast<const char*>(page.header), page.header_len);
        bytes->append(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    {
        ogg_packet id, comm, code;
        // Vorbis requires these three headers first and in this order. Flushing them, rather than
        // waiting for a full page, makes the audio begin on a page of its own.
        vorbis_analysis_headerout(&dsp, &comment, &id, &comm, &code);
        ogg_stream_packetin(&stream, &id);
        ogg_stream_packetin(&stream, &comm);
        ogg_stream_packetin(&stream, &code);
        while (ogg_stream_flush(&stream, &page))
            writePage();
    }
    const size_t frames = sound.frames(), chunk = 4096;
    size_t at = 0;
    bool done = false;
    while (!done) {
        // Becomes 0 once everything has been handed over: 10000 frames give 4096, 4096, 1808 and
        // then 0.
        size_t n = std::min(chunk, frames - at);
        if (n == 0) {
            // Writing zero samples tells the encoder that the input has ended, so it can finish
            // the last block and mark the end of the stream.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::memcpy(buffer[0], sound.left.data() + at, n * sizeof(float));
            std::memcpy(buffer[1], sound.right.data() + at, n * sizeof(float));
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // A chunk may complete several blocks or none, so this drains whatever is ready before
        // more samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here because the packets come from the bit rate manager two lines
            // on.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    writePage();
                if (ogg_page_eos(&page)) done = true;
            }
        }
        if (n == 0) done = true;
    }
    // Sends out the last page even if it is not full.
    while (ogg_stream_flush(&stream, &page))
        writePage();
    // The block and the encoder state depend on info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

bool decodeMp3(const std::string& path, DecodedSound* out, std::string* error) {
    // Runs once for the whole program, also with several threads, and a failure is remembered for
    // later calls.
    static const bool ready = mpg123_init() == MPG123_OK;
    if (!ready) {
        *error = "mpg123 could not start";
        return false;
    }
    int err = 0;
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> mh(mpg123_new(nullptr, &err),
                                                                mpg123_delete);
    if (!mh) {
        *error = std::string("mpg123: ") + mpg123_plain_strerror(err);
        return false;
    }
    // Trim the encoder's delay and padding (from the LAME tag), as the game's decoder does.
    mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    // Empties the list of accepted output formats so that the next line alone decides. The samples
    // are read into floats below, so the encoding must stay 32-bit float.
    mpg123_format_none(mh.get());
    mpg123_format(mh.get(), kSampleRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(mh.get(), path.c_str()) != MPG123_OK) {
        *error = path + ": " + mpg123_strerror(mh.get());
        return false;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(mh.get(), &rate, &channels, &encoding) != MPG123_OK) {
        *error = path + ": not MPEG audio at " + std::to_string(kSampleRate) + " Hz (" +
                 mpg123_strerror(mh.get()) + ")";
        mpg123_close(mh.get());
        return false;
    }
    out->sampleRate = static_cast<int>(rate);
    out->channels = channels;
    out->sound = StereoBuffer();
    std::vector<float> buffer(16384);
    while (true) {
        size_t done = 0;
        // mpg123 counts in bytes, hence the conversions on both sides of the call.
        int r = mpg123_read(mh.get(), reinterpret_cast<unsigned char*>(buffer.data()),
                            buffer.size() * sizeof(float), &done);
        size_t samples = done / sizeof(float);
        // Steps through whole frames and leaves out an incomplete one at the end. A mono sample
        // goes to both sides, while out->channels keeps the file's own count.
        for (size_t i = 0; i + channels <= samples; i += channels) {
            float l = buffer[i], rr = channels > 1 ? buffer[i + 1] : buffer[i];
            out->sound.left.push_back(l);
            out->sound.right.push_back(rr);
        }
        // The status is looked at after the samples are stored, because a read that reports the
        // end can still deliver data.
        if (r == MPG123_DONE) break;
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
            *error = path + ": " + mpg123_strerror(mh.get());
            mpg123_close(mh.get());
            return false;
        }
    }
    mpg123_close(mh.get());
    return true;
}

bool decodeOgg(const std::string& path, DecodedSound* out, std::string* error) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        *error = path + ": not Ogg Vorbis data";
        return false;
    }
    // The info belongs to file and must not be used after ov_clear.
    vorbis_info* info = ov_info(&file, -1);
    out->sampleRate = static_cast<int>(info->rate);
    out->channels = info->channels;
    out->sound = StereoBuffer();
    int section = 0;
    while (true) {
        float** pcm = nullptr;
        // Gives up to 4096 frames with a separate array per channel, unlike the interleaved
        // samples in decodeMp3. Zero means the end and a negative value an error.
        long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            *error = path + ": damaged Vorbis data";
            ov_clear(&file);
            return false;
        }
        for (long i = 0; i < n; ++i) {
            out->sound.left.push_back(pcm[0][i]);
            out->sound.right.push_back(info->channels > 1 ? pcm[1][i] : pcm[0][i]);
        }
    }
    ov_clear(&file);
    return true;
}

} // namespace

// Leaves *format untouched when the ending is not known, so check the result before using it.
bool formatForName(const std::string& name, SoundFormat* format) {
    if (endsWith(name, ".mp3")) {
        *format = SoundFormat::Mp3;
        return true;
    }
    if (endsWith(name, ".ogg")) {
        *format = SoundFormat::Ogg;
        return true;
    }
    return false;
}

bool encodeSound(const StereoBuffer& sound, SoundFormat format, bool music, std::string* bytes,
                 std::string* error) {
    // The encoders below can therefore count on at least one frame. The music flag matters to MP3
    // alone.
    if (sound.frames() == 0) {
        *error = "no samples to encode";
        return false;
    }
    return format == SoundFormat::Mp3 ? encodeMp3(sound, music, bytes, error)
                                      : encodeOgg(sound, bytes, error);
}

bool decodeSoundFile(const std::string& path, DecodedSound* out, std::string* error) {
    char head[4] = {};
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        size_t got = std::fread(head, 1, sizeof head, f);
        // Closed before decoding, since the decoders open the path themselves.
        std::fclose(f);
        if (got < sizeof head) {
            *error = path + ": too short to be a sound";
            return false;
        }
    } else {
        *error = path + ": cannot be opened";
        return false;
    }
    if (std::memcmp(head, "OggS", 4) == 0) return decodeOgg(path, out, error);
    // Ogg files start with "OggS", but an MP3 may start with a tag or directly with a frame, so
    // anything else goes to mpg123, which reports an error if it finds no usable audio.
    return decodeMp3(path, out, error);
}

} // namespace orchard_sound
