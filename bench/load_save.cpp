// Loading and saving a definition file of 65,535 definitions with realistic texts, against a
// plain read of the same file into memory. Prints MB/s of each and the ratio to the plain read.
// Best of several runs each; the file lives in the system's temporary directory.
//
//   bench_load_save [RUNS]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/DefinitionFile.h"
#include "files/SaveDefinitions.h"
#include "io/HugePageHeap.h"
#include "model/TextCodec.h"

namespace {

using namespace quorvel;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kWords[] = {"temperature", "humidity", "alarm", "sensor", "channel", "program", "segment",
                              "set point", "value", "limit", "high", "low", "error", "fault", "door", "open",
                              "closed", "start", "stop", "pause", "continue", "menu", "settings", "display",
                              "brightness", "calibration", "offset", "gain", "time", "date", "interface"};
const char* const kGerman[] = {"Temperatur", "Feuchte", "Alarm", "Fühler", "Kanal", "Programm", "Abschnitt",
                               "Sollwert", "Wert", "Grenze", "hoch", "tief", "Fehler", "Störung", "Tür", "offen",
                               "geschlossen", "Start", "Stopp", "Pause", "weiter", "Menü", "Einstellungen",
                               "Anzeige", "Helligkeit", "Kalibrierung", "Versatz", "Verstärkung", "Zeit", "Datum",
                               "Schnittstelle"};
const char* const kSpecial[] = {" ►", " °C", " ±", " ↔", " «□□»", "\r\n", " ♪", " µS/cm", ""};

std::u16string sentence(std::mt19937& rng, const char* const* words, size_t n, int minWords, int maxWords) {
    std::string text;
    int count = std::uniform_int_distribution<int>(minWords, maxWords)(rng);
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += words[rng() % n];
    }
    text += kSpecial[rng() % std::size(kSpecial)];
    return fromUtf8(text);
}

// 65,535 definitions (ids 1 to 65535) in blocks of 64 under 32 top-level groups.
void makeDefinitions(BlockTree& tree, StringDefTable& table) {
    std::mt19937 rng(12345);
    std::vector<BlockTree::Item> groups;
    for (int g = 0; g < 32; ++g) groups.push_back(tree.insertLast(BlockTree::NONE, u"Group " + fromAscii(std::to_string(g))));
    BlockTree::Item block = BlockTree::NONE;
    for (uint32_t id = 1; id <= 65535; ++id) {
        if (id % 64 == 1)
            block = tree.insertLast(groups[(id / 64) % groups.size()], u"Block " + fromAscii(std::to_string(id / 64)));
        StringDef& d = table.findOrInsert(static_cast<uint16_t>(id));
        d.name = u"TEXT_" + fromAscii(std::to_string(id));
        d.defaultText = sentence(rng, kWords, std::size(kWords), 1, 6);
        if (rng() % 2) {
            d.translation = sentence(rng, kGerman, std::size(kGerman), 1, 6);
            d.translated = 15;
        }
        if (rng() % 3 == 0) d.description = sentence(rng, kWords, std::size(kWords), 4, 12);
        tree.insertLast(block, d.name, id);
    }
}

// The process's CPU time: on a busy machine it says more than the wall clock.
double cpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Timing {
    double wall = 1e9;  // best wall-clock time of the runs
    double cpu = 1e9;   // best CPU time of the runs
    double firstWall = 0;  // the first run, whose memory is fresh from the system
};

// Runs prepare, job and cleanup `runs` times; only the job is timed.
Timing best(int runs, const std::function<void()>& job, const std::function<void()>& prepare = [] {},
            const std::function<void()>& cleanup = [] {}) {
    Timing t;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto start = Clock::now();
        const double cpuStart = cpuSeconds();
        job();
        const double cpu = cpuSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        cleanup();
        if (i == 0) t.firstWall = wall;
        t.cpu = std::min(t.cpu, cpu);
        t.wall = std::min(t.wall, wall);
    }
    return t;
}

std::vector<uint8_t> plainRead(const fs::path& file) {
    std::vector<uint8_t> bytes(fs::file_size(file));
    int fd = ::open(file.c_str(), O_RDONLY);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return bytes;
}

void report(const char* what, Timing t, double megabytes, Timing reference) {
    std::printf("%-34s %8.2f ms %8.1f MB/s %7.1f x | cpu %8.2f ms %8.1f MB/s %7.1f x\n", what, t.wall * 1e3,
                megabytes / t.wall, t.wall / reference.wall, t.cpu * 1e3, megabytes / t.cpu, t.cpu / reference.cpu);
}

}  // namespace

int main(int argc, char** argv) {
    quorvel::useHugePagesForTheHeap(quorvel::kProgramHeapRoom);  // as the programs do at start
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const fs::path dir = fs::temp_directory_path() / ("quorvel-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "big.strdef";

    BlockTree tree;
    StringDefTable table;
    makeDefinitions(tree, table);
    const std::vector<uint8_t> bytes = encodeDefinitions(tree, table);
    {
        FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const double mb = static_cast<double>(bytes.size()) / 1e6;
    std::printf("%zu definitions, %zu tree items, %.2f MB; best of %d runs; wall clock, then CPU time;\n"
                "x: time as a multiple of the plain read's\n",
                table.count(), tree.size(), mb, runs);

    size_t sink = 0;
    const Timing plain = best(runs, [&] { sink += plainRead(file).size(); });
    report("plain read into memory", plain, mb, plain);

    // Each run loads into a new empty tree and table, destroyed after the timing.
    std::unique_ptr<BlockTree> t;
    std::unique_ptr<StringDefTable> s;
    auto prepare = [&] {
        t = std::make_unique<BlockTree>();
        s = std::make_unique<StringDefTable>();
    };
    auto cleanup = [&] {
        sink += s->count();
        t.reset();
        s.reset();
    };
    const Timing load = best(runs, [&] { if (!ReadDefinitions(file, *t, *s).ok()) std::abort(); }, prepare, cleanup);
    report("load (ReadDefinitions)", load, mb, plain);
    const Timing parse =
        best(runs, [&] { if (!readDefinitionsFromBytes(bytes, *t, *s).ok()) std::abort(); }, prepare, cleanup);
    report("parse only (from bytes in memory)", parse, mb, plain);

    const Timing encode = best(runs, [&] { sink += encodeDefinitions(tree, table).size(); });
    report("encode only (encodeDefinitions)", encode, mb, plain);

    // Unchanged: encoded and compared in memory with the working file; nothing is written.
    const Timing unchanged = best(runs, [&] {
        if (SaveDefinitions(tree, table, file).status != SAVE_UNCHANGED) std::abort();
    });
    report("save, unchanged (no backup)", unchanged, mb, plain);

    // Changed: written, flushed, compared, backups rotated, renamed into place.
    int round = 0;
    const Timing changed = best(runs, [&] {
        table.findOrInsert(1).translation = u"change " + fromAscii(std::to_string(++round));
        if (SaveDefinitions(tree, table, file).status != SAVE_WRITTEN) std::abort();
    });
    report("save, changed (backups rotated)", changed, mb, plain);

    fs::remove_all(dir);
    std::printf("first load of the run, into memory fresh from the system: %.2f ms\n", load.firstWall * 1e3);
    std::printf("goal: load and save each under 100 ms of wall-clock time (%s)\n",
                load.wall < 0.1 && unchanged.wall < 0.1 && changed.wall < 0.1 ? "met" : "NOT met");
    // Processor time, so that a busy machine does not count against the code.
    for (const auto& [what, t] : {std::pair{"load", load}, std::pair{"encode", encode}}) {
        const double ratio = t.cpu / plain.cpu;
        std::printf("goal: %s within 6 x the plain read: %.1f x (%s)\n", what, ratio, ratio <= 6 ? "met" : "NOT met");
    }
    return sink == 0;
}
