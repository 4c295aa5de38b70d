// Importing a 3-minute stereo MP3 (44.1 kHz, 192 kbit/s) into a bank, beside the ffmpeg command's
// decoding of the whole file to 48 kHz stereo 16-bit (`ffmpeg -i FILE -f s16le -ac 2 -ar 48000 -`)
// in the same run. The import stops at a bank's length, so it should take no longer than the
// command and its memory is bounded by a bank, not by the file. Reported: the medians of both
// times and their ratio, the import's peak memory above what the process held before it, and the
// command's peak resident memory. The file is made by the ffmpeg command in the temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
#endif

extern char** environ;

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

// Runs the command with its output into /dev/null; answers its peak resident memory in kilobytes,
// or -1 when it failed.
long RunFfmpeg(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"ffmpeg", "-v",  "error", "-nostdin", "-i",    path, "-f",
                                     "s16le",  "-ac", "2",     "-ar",      "48000", "-"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

#endif

void MovieImportBesideFfmpeg(benchmark::State& state) {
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
    std::vector<double> ours, theirs;
    long ourPeakKb = 0, theirPeakKb = 0;
    for (auto _ : state) {
        CT2840SampleData bank;
        CT2840QuickTimeFileIO movie;
        ResetPeak();
        const long before = ReadStatusKb("VmRSS");
        const auto start = BenchClock::now();
        bool loaded = false;
        try {
            loaded = movie.LoadFromFile(&bank, path.c_str());
        } catch (...) {
        }
        ours.push_back(SecondsSince(start));
        ourPeakKb = std::max(ourPeakKb, ReadStatusKb("VmHWM") - before);
        if (!loaded || bank.GetLoadedSampleFrameLength() != CT2840SampleData::kMaxFrames) {
            state.SkipWithError("the import did not fill the bank");
            break;
        }
        const auto command = BenchClock::now();
        const long peak = RunFfmpeg(path);
        theirs.push_back(SecondsSince(command));
        if (peak < 0) {
            state.SkipWithError("the ffmpeg command failed");
            break;
        }
        theirPeakKb = std::max(theirPeakKb, peak);
    }
    ReportAgainstFloor(state, Median(ours), "ffmpeg", Median(theirs), 1.0);
    state.counters["peak_MB"] = ourPeakKb / 1024.0;
    state.counters["ffmpeg_peak_MB"] = theirPeakKb / 1024.0;
    state.counters["bank_MB"] = CT2840SampleData::kMaxFrames * 4 / (1024.0 * 1024.0);
    CHfcBackend<CHfcMovieAudio>::Install(nullptr);
#endif
}

}  // namespace

BENCHMARK(MovieImportBesideFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
