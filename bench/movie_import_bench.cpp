// Importing a 3-minute stereo MP3 (44.1 kHz, 192 kbit/s) into a bank, beside its floor in the same
// run: the same libraries in this process (libavformat, libavcodec, libswresample) opening the same
// file the same way and decoding the same length of audio, a bank's 671,744 frames at 48 kHz
// stereo, into two planes of floats, and nothing more. The import stops at a bank's length too, so
// the ratio is what the import costs above the decoding itself; there is no goal for it. Reported:
// the medians of both times and their ratio, and the peak memory of each above what the process
// held before it. The file is made by the ffmpeg command in the temporary folder, once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/T2840QuickTimeFileIO.h"
#include "app/data/T2840SampleData.h"
#include "bench/BenchTiming.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcMemory.h"
#include "platform/media/HfcMovieAudio.h"
#if ZQ7_HAVE_FFMPEG
#include "platform/media/ffmpeg/HfcFfmpegMovieAudio.h"
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}
#endif

namespace {

#if ZQ7_HAVE_FFMPEG
// As the program does at its start.
const bool g_bMapped = (HfcMapLargeBuffersSeparately(), true);

std::string MakeFile() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/zq7-movie-bench-3min.mp3";
    std::ifstream existing(path);
    if (existing.good()) return path;
    const std::string command =
        "ffmpeg -v error -y -f lavfi -i \"sine=frequency=440:sample_rate=44100:duration=180\" "
        "-f lavfi -i \"anoisesrc=color=pink:sample_rate=44100:duration=180:amplitude=0.2\" "
        "-filter_complex \"[0:a][1:a]amerge=inputs=2[a]\" -map \"[a]\" -c:a libmp3lame -b:a 192k \"" +
        path + ".part.mp3\" && mv \"" + path + ".part.mp3\" \"" + path + "\"";
    return std::system(command.c_str()) == 0 ? path : "";
}

// Sets the process's resident high-water mark back to what is resident now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

long ReadStatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return 0;
}

// The floor: the file opened as the import opens it (the same demuxers, the audio stream alone,
// the same checks of the bitstream), decoded and resampled to 48 kHz planar floats until the
// planes hold frames frames. Answers the frames decoded, or -1 when the libraries failed.
long DecodeInProcess(const std::string& path, float* left, float* right, long frames) {
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    long got = -1;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "mp3,mov", 0);
    const std::string url = "file:" + path;
    const int opened = avformat_open_input(&format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    const AVCodec* codec = nullptr;
    int stream = -1;
    if (opened >= 0 && avformat_find_stream_info(format, nullptr) >= 0)
        stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream >= 0 && codec && packet && frame) {
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (int(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
        decoder = avcodec_alloc_context3(codec);
    }
    if (decoder && avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) >= 0) {
        decoder->pkt_timebase = format->streams[stream]->time_base;
        decoder->err_recognition = AV_EF_CRCCHECK | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_EXPLODE;
        AVChannelLayout stereo;
        av_channel_layout_default(&stereo, 2);
        if (avcodec_open2(decoder, codec, nullptr) >= 0 &&
            swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLTP, 48000, &decoder->ch_layout,
                                decoder->sample_fmt, decoder->sample_rate, 0, nullptr) >= 0 &&
            swr_init(resampler) >= 0)
            got = 0;
        av_channel_layout_uninit(&stereo);
    }
    bool demuxed = false;
    while (got >= 0 && got < frames) {
        const int received = avcodec_receive_frame(decoder, frame);
        if (received == 0) {
            uint8_t* out[2] = {reinterpret_cast<uint8_t*>(left + got),
                               reinterpret_cast<uint8_t*>(right + got)};
            const long room = std::min<long>(frames - got, swr_get_out_samples(resampler, frame->nb_samples));
            const int made =
                swr_convert(resampler, out, int(room), const_cast<const uint8_t**>(frame->extended_data),
                            frame->nb_samples);
            av_frame_unref(frame);
            got = made < 0 ? -1 : got + made;
            continue;
        }
        if (received == AVERROR_EOF || received != AVERROR(EAGAIN) || demuxed) break;
        const int read = av_read_frame(format, packet);
        if (read == AVERROR_EOF) {
            demuxed = true;
            avcodec_send_packet(decoder, nullptr);
            continue;
        }
        if (read < 0) break;
        if (packet->stream_index == stream) avcodec_send_packet(decoder, packet);
        av_packet_unref(packet);
    }
    swr_free(&resampler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return got;
}

#endif

void MovieImportBesideDecoding(benchmark::State& state) {
#if !ZQ7_HAVE_FFMPEG
    state.SkipWithError("built without FFmpeg");
    return;
#else
    const std::string path = MakeFile();
    if (path.empty()) {
        state.SkipWithError("the ffmpeg command could not make the file");
        return;
    }
    CHfcBackend<CHfcMovieAudio>::Install(std::make_unique<CHfcFfmpegMovieAudio>());
    const long bank = CT2840SampleData::kMaxFrames;
    std::vector<double> ours, floor;
    long ourPeakKb = 0, floorPeakKb = 0;
    for (auto _ : state) {
        {
            CT2840SampleData sample;
            CT2840QuickTimeFileIO movie;
            ResetPeak();
            const long before = ReadStatusKb("VmRSS");
            const auto start = BenchClock::now();
            bool loaded = false;
            try {
                loaded = movie.LoadFromFile(&sample, path.c_str());
            } catch (...) {
            }
            ours.push_back(SecondsSince(start));
            ourPeakKb = std::max(ourPeakKb, ReadStatusKb("VmHWM") - before);
            if (!loaded || sample.GetLoadedSampleFrameLength() != bank) {
                state.SkipWithError("the import did not fill the bank");
                break;
            }
        }
        ResetPeak();
        const long before = ReadStatusKb("VmRSS");
        const auto start = BenchClock::now();
        // Left unfilled, so that the decoding writes its pages first, as the import's do.
        const std::unique_ptr<float[]> left(new float[size_t(bank)]), right(new float[size_t(bank)]);
        const long decoded = DecodeInProcess(path, left.get(), right.get(), bank);
        benchmark::DoNotOptimize(right.get());
        floor.push_back(SecondsSince(start));
        floorPeakKb = std::max(floorPeakKb, ReadStatusKb("VmHWM") - before);
        if (decoded != bank) {
            state.SkipWithError("the libraries did not decode a bank's length");
            break;
        }
    }
    ReportAgainstFloor(state, Median(ours), "decode", Median(floor));
    state.counters["peak_MB"] = ourPeakKb / 1024.0;
    state.counters["decode_peak_MB"] = floorPeakKb / 1024.0;
    state.counters["bank_MB"] = CT2840SampleData::kMaxFrames * 4 / (1024.0 * 1024.0);
    CHfcBackend<CHfcMovieAudio>::Install(nullptr);
#endif
}

}  // namespace

BENCHMARK(MovieImportBesideDecoding)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
