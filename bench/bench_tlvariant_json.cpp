// Reads and writes JSON with TLVariant, QJsonDocument and RapidJSON on two
// inputs: one meeting-like document of about 1 MB, and 10,000 separate room
// messages of about 100 bytes handled one by one.
//
// The machine is shared and noisy, so the libraries run interleaved: every
// round runs each library once on each piece of work, in an order that
// rotates from round to round, and the figures are the medians (with min
// and max) of the per-round ratios of TLVariant's time to the others', also
// split by the place TLVariant took in its round (first, second or third):
// what ran just before it left the heap and the caches in another state.
// With --memory it also measures how much memory the tree kept after reading
// the 1 MB document takes, each library in a fresh process of its own.
//
// glibc raises its mmap threshold each time a block it had mapped is freed,
// so in one process a library would be timed in whatever allocator state the
// library before it left: a read right after RapidJSON's would pay for
// RapidJSON's large blocks. The threshold is therefore fixed (at glibc's
// starting value, 128 KiB) for the whole run, so every library's work starts
// under the same allocator rules; --dynamic-threshold keeps glibc's adjusting
// threshold, to see what a process pays after other large allocations.
//
// --cpu-time times each piece of work by the thread's CPU time instead of
// the wall clock, for a machine that other work keeps busy.
//
//   bench_tlvariant_json [--rounds N] [--memory] [--dynamic-threshold] [--cpu-time]

#include "InterleavedRounds.h"

#include "TLVariant.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// ---- inputs ----------------------------------------------------------------

TLString text(const std::string& s)
{
    return TLString(s.data(), static_cast<int>(s.size()));
}

TLVariant makeAttendee(int meeting, int i)
{
    TLVariant a;
    a["userid"] = 100000 + meeting * 100 + i;
    a["nickname"] = text("Attendee " + std::to_string(i) + " \xe4\xbc\x9a\xe8\xae\xae");
    a["role"] = i == 0 ? 1 : 3;
    a["usertype"] = (unsigned int)(i % 4);
    a["audio"] = i % 2 == 0;
    a["video"] = i % 3 == 0;
    a["joined"] = 1700000000LL + i * 37;
    a["device"]["os"] = text("Windows 10");
    a["device"]["ip"] = text("192.168.1." + std::to_string(i % 250));
    a["device"]["bandwidth"] = 512 + i;
    for (unsigned int s = 0; s < 3; ++s) {
        TLVariant& stream = a["streams"][s];
        stream["id"] = (int)s;
        stream["width"] = 1280 >> s;
        stream["height"] = 720 >> s;
        stream["fps"] = 30.0 / (s + 1);
    }
    return a;
}

TLVariant makeMeeting(int m)
{
    TLVariant meeting;
    meeting["meetingid"] = 800000 + m;
    meeting["title"] = text("Weekly review \"team " + std::to_string(m) + "\" / planning");
    meeting["password"] = text("");
    meeting["starttime"] = text("2026-12-17 09:00:00");
    meeting["duration"] = 3600 + m;
    meeting["locked"] = m % 5 == 0;
    meeting["chairmancontrol"] = text("111111101101111111000000");
    for (unsigned int i = 0; i < 12; ++i)
        meeting["users"][i] = makeAttendee(m, static_cast<int>(i));
    for (unsigned int c = 0; c < 8; ++c) {
        TLVariant& line = meeting["chat"][c];
        line["from"] = 100000 + m * 100 + (int)c;
        line["time"] = 1700000100LL + c;
        line["text"] = text("See the file at C:\\meetings\\notes.txt\nline two\tend");
    }
    return meeting;
}

std::string serialized(TLVariant& value)
{
    TLString out;
    value.SerializeToJSON(out);
    return std::string(out.c_str(), out.length());
}

std::string meetingDocument()
{
    TLVariant root;
    root["server"] = text("meeting.example.com");
    root["version"] = 3;
    for (unsigned int m = 0;; ++m) {
        root["meetings"][m] = makeMeeting(static_cast<int>(m));
        if (m % 16 == 15 && serialized(root).size() >= 1000000)
            return serialized(root);
    }
}

// Room messages as the engine carries them: a name, a small body and the
// publisher, about 100 bytes each.
std::vector<std::string> roomMessages()
{
    static const char* const names[] = {"RequestSpeak", "SyncWatchVideo", "DataCurSel", "ShowWebPage", "LayoutMode"};
    std::vector<std::string> messages;
    for (int i = 0; i < 10000; ++i) {
        TLVariant m;
        m["name"] = text(std::string(names[i % 5]) + std::to_string(100000 + i));
        m["from"] = 100000 + i % 50;
        m["body"]["userid"] = 100000 + i;
        m["body"]["allow"] = i % 3 == 0;
        m["body"]["page"] = i % 40;
        m["body"]["url"] = text("http://doc.example.com/f/" + std::to_string(i));
        messages.push_back(serialized(m));
    }
    return messages;
}

// ---- the libraries ---------------------------------------------------------

struct Inputs
{
    std::string document;
    std::vector<std::string> messages;
};

// One library's four pieces of work. Each parses or writes everything once;
// the trees that the writers write are read once before timing starts.
class Library
{
public:
    virtual ~Library() = default;
    virtual const char* name() const = 0;
    virtual void prepare(const Inputs& in) = 0;
    virtual size_t readDocument() = 0;
    virtual size_t writeDocument() = 0;
    virtual size_t readMessages() = 0;
    virtual size_t writeMessages() = 0;
};

class TLVariantLibrary : public Library
{
public:
    const char* name() const override { return "TLVariant"; }
    void prepare(const Inputs& in) override
    {
        m_document = text(in.document);
        for (const std::string& m : in.messages)
            m_messages.push_back(text(m));
        parse(m_document, m_documentTree);
        m_messageTrees.resize(m_messages.size());
        for (size_t i = 0; i < m_messages.size(); ++i)
            parse(m_messages[i], m_messageTrees[i]);
    }
    size_t readDocument() override
    {
        TLVariant v;
        parse(m_document, v);
        return v.Size();
    }
    size_t writeDocument() override
    {
        TLString out;
        m_documentTree.SerializeToJSON(out);
        return out.length();
    }
    size_t readMessages() override
    {
        size_t n = 0;
        for (const TLString& m : m_messages) {
            TLVariant v;
            parse(m, v);
            n += v.Size();
        }
        return n;
    }
    size_t writeMessages() override
    {
        size_t n = 0;
        for (TLVariant& v : m_messageTrees) {
            TLString out;
            v.SerializeToJSON(out);
            n += out.length();
        }
        return n;
    }

private:
    static void parse(const TLString& json, TLVariant& out)
    {
        unsigned int pos = 0;
        TLVariant::DeserializeFromJSON(json, out, pos);
    }

    TLString m_document;
    std::vector<TLString> m_messages;
    TLVariant m_documentTree;
    std::vector<TLVariant> m_messageTrees;
};

class QtLibrary : public Library
{
public:
    const char* name() const override { return "QJsonDocument"; }
    void prepare(const Inputs& in) override
    {
        m_document = QByteArray::fromStdString(in.document);
        for (const std::string& m : in.messages)
            m_messages.push_back(QByteArray::fromStdString(m));
        m_documentTree = QJsonDocument::fromJson(m_document);
        for (const QByteArray& m : m_messages)
            m_messageTrees.push_back(QJsonDocument::fromJson(m));
    }
    size_t readDocument() override { return QJsonDocument::fromJson(m_document).object().size(); }
    size_t writeDocument() override { return m_documentTree.toJson(QJsonDocument::Compact).size(); }
    size_t readMessages() override
    {
        size_t n = 0;
        for (const QByteArray& m : m_messages)
            n += QJsonDocument::fromJson(m).object().size();
        return n;
    }
    size_t writeMessages() override
    {
        size_t n = 0;
        for (const QJsonDocument& d : m_messageTrees)
            n += d.toJson(QJsonDocument::Compact).size();
        return n;
    }

private:
    QByteArray m_document;
    std::vector<QByteArray> m_messages;
    QJsonDocument m_documentTree;
    std::vector<QJsonDocument> m_messageTrees;
};

class RapidJsonLibrary : public Library
{
public:
    const char* name() const override { return "RapidJSON"; }
    void prepare(const Inputs& in) override
    {
        m_document = in.document;
        m_messages = in.messages;
        m_documentTree.Parse(m_document.c_str(), m_document.size());
        m_messageTrees.resize(m_messages.size());
        for (size_t i = 0; i < m_messages.size(); ++i)
            m_messageTrees[i].Parse(m_messages[i].c_str(), m_messages[i].size());
    }
    size_t readDocument() override
    {
        rapidjson::Document d;
        d.Parse(m_document.c_str(), m_document.size());
        return d.MemberCount();
    }
    size_t writeDocument() override { return write(m_documentTree); }
    size_t readMessages() override
    {
        size_t n = 0;
        for (const std::string& m : m_messages) {
            rapidjson::Document d;
            d.Parse(m.c_str(), m.size());
            n += d.MemberCount();
        }
        return n;
    }
    size_t writeMessages() override
    {
        size_t n = 0;
        for (const rapidjson::Document& d : m_messageTrees)
            n += write(d);
        return n;
    }

private:
    static size_t write(const rapidjson::Document& d)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        d.Accept(writer);
        return buffer.GetSize();
    }

    std::string m_document;
    std::vector<std::string> m_messages;
    rapidjson::Document m_documentTree;
    std::vector<rapidjson::Document> m_messageTrees;
};

// ---- timing ----------------------------------------------------------------

volatile size_t g_sink;
bool g_cpuTime = false;

double threadCpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall-clock time, or with --cpu-time the thread's CPU time, which a busy
// machine's other processes do not add to.
double millisecondsOf(const std::function<size_t()>& work)
{
    if (g_cpuTime) {
        const double start = threadCpuMilliseconds();
        g_sink = work();
        return threadCpuMilliseconds() - start;
    }
    const auto start = std::chrono::steady_clock::now();
    g_sink = work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

struct Work
{
    const char* name;
    size_t (Library::*run)();
};

const Work kWork[] = {
    {"read the 1 MB document", &Library::readDocument},
    {"write the 1 MB document", &Library::writeDocument},
    {"read 10,000 messages", &Library::readMessages},
    {"write 10,000 messages", &Library::writeMessages},
};


// Which library runs at place k of a round, and at which place a library
// runs: the order rotates by one each round.
size_t libraryAt(size_t k, int round, size_t libs)
{
    return (k + static_cast<size_t>(round)) % libs;
}

size_t positionOf(size_t library, int round, size_t libs)
{
    return (library + libs - static_cast<size_t>(round) % libs) % libs;
}

const char* const kPositionNames[] = {"first", "second", "third"};

void printSpread(const std::vector<double>& values)
{
    std::printf("median %.2f (min %.2f, max %.2f)", bench::median(values),
                *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()));
}

void runRounds(std::vector<Library*>& libraries, int rounds, int warmUp)
{
    const size_t libs = libraries.size();
    const size_t works = sizeof kWork / sizeof kWork[0];
    // times[work][library] over the counted rounds
    std::vector<std::vector<std::vector<double>>> times(works, std::vector<std::vector<double>>(libs));
    for (int round = 0; round < warmUp + rounds; ++round) {
        for (size_t w = 0; w < works; ++w) {
            for (size_t k = 0; k < libs; ++k) {
                const size_t l = libraryAt(k, round, libs);
                Library* lib = libraries[l];
                const double ms = millisecondsOf([&] { return (lib->*kWork[w].run)(); });
                if (round >= warmUp)
                    times[w][l].push_back(ms);
            }
        }
    }
    std::printf("\n%d rounds after %d warm-up rounds; each round runs every library once, in a rotating order\n",
                rounds, warmUp);
    for (size_t w = 0; w < works; ++w) {
        std::printf("\n%s\n", kWork[w].name);
        for (size_t l = 0; l < libs; ++l)
            std::printf("  %-14s median %8.2f ms\n", libraries[l]->name(), bench::median(times[w][l]));
        for (size_t other = 1; other < libs; ++other) {
            std::vector<double> ratios;
            // The same ratios split by where the first library ran in its
            // round: what ran just before it left the heap in another state.
            std::vector<std::vector<double>> byPosition(libs), firstTimes(libs), otherTimes(libs);
            for (int r = 0; r < rounds; ++r) {
                const double ratio = times[w][0][r] / times[w][other][r];
                ratios.push_back(ratio);
                const size_t k = positionOf(0, warmUp + r, libs);
                byPosition[k].push_back(ratio);
                firstTimes[k].push_back(times[w][0][r]);
                otherTimes[k].push_back(times[w][other][r]);
            }
            std::printf("  %s / %s time: ", libraries[0]->name(), libraries[other]->name());
            printSpread(ratios);
            std::printf("\n");
            for (size_t k = 0; k < libs; ++k) {
                if (byPosition[k].empty())
                    continue;
                std::printf("    %s ran %s in its round (%zu rounds): ", libraries[0]->name(), kPositionNames[k],
                            byPosition[k].size());
                printSpread(byPosition[k]);
                // In those rounds the places before it are the ones the
                // rotation puts there: (j - k) mod libs for place j.
                for (size_t j = 0; j < k; ++j)
                    std::printf("%s %s", j == 0 ? ", after" : " and", libraries[(j + libs - k) % libs]->name());
                std::printf("; medians %.2f and %.2f ms", bench::median(firstTimes[k]), bench::median(otherTimes[k]));
                std::printf("\n");
            }
        }
    }
}

// ---- memory ----------------------------------------------------------------

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// In a fresh process: read the document from a file, then measure how much
// the resident size grows while one library reads it and keeps the tree.
int memoryChild(const char* library, const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string document = bytes.str();
    const TLString tlText = text(document);
    const QByteArray qtText = QByteArray::fromStdString(document);

    const long before = residentBytes();
    long after = 0;
    if (std::strcmp(library, "TLVariant") == 0) {
        TLVariant tree;
        unsigned int pos = 0;
        TLVariant::DeserializeFromJSON(tlText, tree, pos);
        after = residentBytes();
    } else if (std::strcmp(library, "QJsonDocument") == 0) {
        const QJsonDocument tree = QJsonDocument::fromJson(qtText);
        after = residentBytes();
    } else {
        rapidjson::Document tree;
        tree.Parse(document.c_str(), document.size());
        after = residentBytes();
    }
    std::printf("%ld\n", after - before);
    return 0;
}

long measureIn(const char* self, const char* library, const std::string& path)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        execl(self, self, "--memory-child", library, path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    char buf[64] = {};
    const ssize_t n = read(pipeFds[0], buf, sizeof buf - 1);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return n > 0 ? std::atol(buf) : -1;
}

void measureMemory(const std::string& document)
{
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return;
    char path[] = "/tmp/bench_tlvariant_json.XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return;
    if (write(fd, document.data(), document.size()) != static_cast<ssize_t>(document.size())) {
        close(fd);
        unlink(path);
        return;
    }
    close(fd);
    std::printf("\nmemory of the tree kept after reading the 1 MB document (resident size grown, fresh process each)\n");
    for (const char* library : {"TLVariant", "QJsonDocument", "RapidJSON"}) {
        const long bytes = measureIn(self, library, path);
        std::printf("  %-14s %6.2f MB (%.1f bytes per byte of text)\n", library, bytes / 1e6,
                    double(bytes) / document.size());
    }
    unlink(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--memory-child") == 0)
        return memoryChild(argv[2], argv[3]);
    int rounds = 31;
    bool memory = false;
    bool dynamicThreshold = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--memory") == 0)
            memory = true;
        else if (std::strcmp(argv[i], "--dynamic-threshold") == 0)
            dynamicThreshold = true;
        else if (std::strcmp(argv[i], "--cpu-time") == 0)
            g_cpuTime = true;
        else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--memory] [--dynamic-threshold] [--cpu-time]\n", argv[0]);
            return 2;
        }
    }
    // Before any large block was freed, so that no threshold was raised yet.
    constexpr int kMmapThreshold = 128 * 1024;
    if (!dynamicThreshold && mallopt(M_MMAP_THRESHOLD, kMmapThreshold) != 1) {
        std::fprintf(stderr, "cannot fix the allocator's mmap threshold\n");
        return 1;
    }
    if (dynamicThreshold)
        std::printf("allocator: glibc's dynamic mmap threshold (each library inherits the state the one before it left)\n");
    else
        std::printf("allocator: glibc's mmap threshold fixed at %d KiB for the whole run, so every library works under "
                    "the same allocator rules whatever ran before it\n",
                    kMmapThreshold / 1024);
    std::printf("times: %s\n", g_cpuTime ? "the thread's CPU time" : "wall clock");
    Inputs in;
    in.document = meetingDocument();
    in.messages = roomMessages();
    size_t messageBytes = 0;
    for (const std::string& m : in.messages)
        messageBytes += m.size();
    std::printf("document: %zu bytes; messages: %zu, %zu bytes on average\n", in.document.size(), in.messages.size(),
                messageBytes / in.messages.size());

    TLVariantLibrary tl;
    QtLibrary qt;
    RapidJsonLibrary rapid;
    std::vector<Library*> libraries{&tl, &rapid, &qt};
    for (Library* lib : libraries)
        lib->prepare(in);
    runRounds(libraries, rounds, 3);
    if (memory)
        measureMemory(in.document);
    return 0;
}
