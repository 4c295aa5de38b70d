#include "platform/media/ffmpeg/HfcFfmpegMovieAudio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The demuxers of the two kinds the program imports: MPEG audio, and the MPEG-4 family that M4A
// belongs to.
constexpr const char* kFormats = "mp3,mov";
// A stream may fall short of its announced length by the codec's padding; more is a cut.
constexpr int64_t kShortfallFrames = 4096;

class CFfmpegStream : public CHfcMovieAudioStream {
public:
    CFfmpegStream() = default;
    ~CFfmpegStream() override {
        swr_free(&m_pResampler);
        av_frame_free(&m_pFrame);
        av_packet_free(&m_pPacket);
        avcodec_free_context(&m_pDecoder);
        avformat_close_input(&m_pFormat);
    }

    bool Open(const char* path, int rate);
    int GetNumChannels() const override { return m_iFileChannels; }
    long Read(float* const planes[2], long frames) override;
    double GetSeconds() const override {
        if (m_iExpectedFrames >= 0) return double(m_iExpectedFrames) / m_pDecoder->sample_rate;
        if (m_pFormat->duration != AV_NOPTS_VALUE && m_pFormat->duration > 0)
            return double(m_pFormat->duration) / AV_TIME_BASE;
        return -1.0;
    }

private:
    // Fills the pending planes with the next converted frames; false on a failure. Sets m_bEnded
    // once the stream and the resampler's tail are through.
    bool Produce();
    bool Convert(const AVFrame* frame);
    bool MakeResampler(const AVFrame* frame);
    bool IsCutShort() const;

    AVFormatContext* m_pFormat = nullptr;
    AVCodecContext* m_pDecoder = nullptr;
    SwrContext* m_pResampler = nullptr;
    AVPacket* m_pPacket = nullptr;
    AVFrame* m_pFrame = nullptr;
    int m_iStream = -1;
    int m_iFileChannels = 0;
    int m_iUsed = 0;  // 1 or 2: the channels kept
    int m_iRate = 0;
    int m_iInRate = 0;
    int m_iInFormat = -1;
    int64_t m_iDecodedFrames = 0;  // at the stream's own rate
    int64_t m_iExpectedFrames = -1;
    bool m_bDemuxed = false;
    bool m_bEnded = false;
    bool m_bFailed = false;
    std::vector<float> m_afPending[2];
    size_t m_uPendingCount = 0;
    size_t m_uPendingPos = 0;
    std::vector<uint8_t> m_abPlanes[2];  // the kept channels of an interleaved frame
};

bool CFfmpegStream::Open(const char* path, int rate) {
    if (!path || !*path || rate <= 0) return false;
    m_iRate = rate;
    // The file is opened here without waiting, so that a pipe or a device put in its place is
    // refused instead of holding the program up; the demuxer then opens that same file through
    // the descriptor's name. "file:" keeps a colon in a name from being read as another protocol.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    const std::string url = "file:/proc/self/fd/" + std::to_string(fd);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    const int opened = avformat_open_input(&m_pFormat, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    close(fd);
    if (opened < 0) return false;
    if (avformat_find_stream_info(m_pFormat, nullptr) < 0) return false;
    const AVCodec* codec = nullptr;
    m_iStream = av_find_best_stream(m_pFormat, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m_iStream < 0 || !codec) return false;
    AVStream* stream = m_pFormat->streams[m_iStream];
    // Only the audio stream is read; cover art and other streams are skipped by the demuxer.
    for (unsigned i = 0; i < m_pFormat->nb_streams; ++i)
        if (int(i) != m_iStream) m_pFormat->streams[i]->discard = AVDISCARD_ALL;
    m_pDecoder = avcodec_alloc_context3(codec);
    if (!m_pDecoder || avcodec_parameters_to_context(m_pDecoder, stream->codecpar) < 0) return false;
    m_pDecoder->pkt_timebase = stream->time_base;
    // Errors in the bitstream are reported instead of hidden, so damage is not imported as audio.
    m_pDecoder->err_recognition = AV_EF_CRCCHECK | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_EXPLODE;
    if (avcodec_open2(m_pDecoder, codec, nullptr) < 0) return false;
    m_iFileChannels = m_pDecoder->ch_layout.nb_channels;
    if (m_iFileChannels < 1 || m_pDecoder->sample_rate <= 0) return false;
    m_iUsed = m_iFileChannels >= 2 ? 2 : 1;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        m_iExpectedFrames = av_rescale_q(stream->duration, stream->time_base, {1, m_pDecoder->sample_rate});
    m_pPacket = av_packet_alloc();
    m_pFrame = av_frame_alloc();
    return m_pPacket && m_pFrame;
}

bool CFfmpegStream::MakeResampler(const AVFrame* frame) {
    AVChannelLayout layout;
    av_channel_layout_default(&layout, m_iUsed);
    const AVSampleFormat planar = av_get_planar_sample_fmt(AVSampleFormat(frame->format));
    const int made = swr_alloc_set_opts2(&m_pResampler, &layout, AV_SAMPLE_FMT_FLTP, m_iRate, &layout, planar,
                                         frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    if (made < 0 || swr_init(m_pResampler) < 0) return false;
    m_iInRate = frame->sample_rate;
    m_iInFormat = frame->format;
    return true;
}

bool CFfmpegStream::Convert(const AVFrame* frame) {
    const int count = frame ? frame->nb_samples : 0;
    const uint8_t* in[2] = {nullptr, nullptr};
    if (frame) {
        if (!m_pResampler && !MakeResampler(frame)) return false;
        // The resampler is made for the first frame's form; a stream that changes it midway is
        // not one this import can follow.
        if (frame->sample_rate != m_iInRate || frame->format != m_iInFormat) return false;
        const int channels = frame->ch_layout.nb_channels;
        if (channels < 1 || count <= 0) return true;
        const AVSampleFormat format = AVSampleFormat(frame->format);
        for (int c = 0; c < m_iUsed; ++c) {
            const int source = c < channels ? c : 0;
            if (av_sample_fmt_is_planar(format)) {
                in[c] = frame->extended_data[source];
                continue;
            }
            // An interleaved frame: only the kept channels are taken out, whatever the count.
            const int bytes = av_get_bytes_per_sample(format);
            std::vector<uint8_t>& plane = m_abPlanes[c];
            plane.resize(size_t(count) * size_t(bytes));
            const uint8_t* src = frame->extended_data[0] + size_t(source) * size_t(bytes);
            const size_t stride = size_t(channels) * size_t(bytes);
            for (int i = 0; i < count; ++i)
                std::memcpy(&plane[size_t(i) * size_t(bytes)], src + stride * size_t(i), size_t(bytes));
            in[c] = plane.data();
        }
        m_iDecodedFrames += count;
    }
    if (!m_pResampler) return true;  // nothing was ever decoded: no tail to flush
    const int room = swr_get_out_samples(m_pResampler, count);
    if (room < 0) return false;
    if (room == 0) return true;
    for (int c = 0; c < m_iUsed; ++c) m_afPending[c].resize(m_uPendingCount + size_t(room));
    uint8_t* out[2] = {nullptr, nullptr};
    for (int c = 0; c < m_iUsed; ++c)
        out[c] = reinterpret_cast<uint8_t*>(m_afPending[c].data() + m_uPendingCount);
    const int made = swr_convert(m_pResampler, out, room, frame ? in : nullptr, count);
    if (made < 0) return false;
    m_uPendingCount += size_t(made);
    return true;
}

bool CFfmpegStream::IsCutShort() const {
    if (m_iExpectedFrames < 0) return false;
    return m_iDecodedFrames + kShortfallFrames + m_iExpectedFrames / 50 < m_iExpectedFrames;
}

bool CFfmpegStream::Produce() {
    m_uPendingCount = 0;
    m_uPendingPos = 0;
    for (;;) {
        const int received = avcodec_receive_frame(m_pDecoder, m_pFrame);
        if (received == 0) {
            const bool converted = Convert(m_pFrame);
            av_frame_unref(m_pFrame);
            if (!converted) return false;
            if (m_uPendingCount > 0) return true;
            continue;
        }
        if (received == AVERROR_EOF) {
            // The resampler's tail, then the end; a stream cut short is a damaged file.
            if (!Convert(nullptr) || IsCutShort()) return false;
            m_bEnded = true;
            return true;
        }
        if (received != AVERROR(EAGAIN)) return false;
        if (m_bDemuxed) return false;  // a drained decoder that asks for more
        const int read = av_read_frame(m_pFormat, m_pPacket);
        if (read == AVERROR_EOF) {
            m_bDemuxed = true;
            if (avcodec_send_packet(m_pDecoder, nullptr) < 0) return false;
            continue;
        }
        if (read < 0) return false;
        int sent = 0;
        if (m_pPacket->stream_index == m_iStream) sent = avcodec_send_packet(m_pDecoder, m_pPacket);
        av_packet_unref(m_pPacket);
        if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
    }
}

long CFfmpegStream::Read(float* const planes[2], long frames) {
    if (m_bFailed || !planes || !planes[0] || frames < 0) return -1;
    if (m_iUsed == 2 && !planes[1]) return -1;
    long got = 0;
    while (got < frames) {
        if (m_uPendingPos < m_uPendingCount) {
            const size_t n = std::min(size_t(frames - got), m_uPendingCount - m_uPendingPos);
            for (int c = 0; c < m_iUsed; ++c)
                std::memcpy(planes[c] + got, m_afPending[c].data() + m_uPendingPos, n * sizeof(float));
            m_uPendingPos += n;
            got += long(n);
            continue;
        }
        if (m_bEnded) break;
        if (!Produce()) {
            m_bFailed = true;
            return -1;
        }
    }
    return got;
}

}  // namespace

CHfcFfmpegMovieAudio::CHfcFfmpegMovieAudio() {
    // The program writes no log: the libraries' own complaints about damaged files stay quiet.
    av_log_set_level(AV_LOG_QUIET);
}

std::unique_ptr<CHfcMovieAudioStream> CHfcFfmpegMovieAudio::Open(const char* path, int rate) {
    try {
        auto stream = std::make_unique<CFfmpegStream>();
        if (!stream->Open(path, rate)) return nullptr;
        return stream;
    } catch (...) {
        return nullptr;
    }
}

void CHfcFfmpegMovieAudio::SetAllocationLimit(size_t bytes) {
    av_max_alloc(bytes);
}
