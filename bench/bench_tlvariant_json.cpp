// Writes and reads one meeting-like JSON document of about 1 MB with
// TLVariant and with QJsonDocument, so the two can be compared in one run.

#include "TLVariant.h"

#include <QByteArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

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

struct Document
{
    TLVariant value;
    TLString json;
    QByteArray bytes;
    QJsonDocument qt;

    Document()
    {
        TLVariant root;
        root["server"] = text("meeting.example.com");
        root["version"] = 3;
        for (unsigned int m = 0; json.length() < 1000000; ++m) {
            root["meetings"][m] = makeMeeting(static_cast<int>(m));
            if (m % 16 == 15)
                root.SerializeToJSON(json);
        }
        root.SerializeToJSON(json);
        // Both sides work on the same document: the one read back from text.
        unsigned int pos = 0;
        TLVariant::DeserializeFromJSON(json, value, pos);
        bytes = QByteArray(json.c_str(), static_cast<int>(json.length()));
        qt = QJsonDocument::fromJson(bytes);
    }
};

const Document& document()
{
    static const Document doc;
    return doc;
}

void BM_TLVariant_Write(benchmark::State& state)
{
    TLVariant value = document().value;
    for (auto _ : state) {
        TLString out;
        benchmark::DoNotOptimize(value.SerializeToJSON(out));
        benchmark::DoNotOptimize(out.c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * document().json.length());
}

void BM_QJsonDocument_Write(benchmark::State& state)
{
    const QJsonDocument& doc = document().qt;
    for (auto _ : state) {
        QByteArray out = doc.toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * document().json.length());
}

void BM_TLVariant_Read(benchmark::State& state)
{
    const TLString& json = document().json;
    for (auto _ : state) {
        TLVariant value;
        unsigned int pos = 0;
        benchmark::DoNotOptimize(TLVariant::DeserializeFromJSON(json, value, pos));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * json.length());
}

void BM_QJsonDocument_Read(benchmark::State& state)
{
    const QByteArray& bytes = document().bytes;
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(doc.isNull());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

} // namespace

BENCHMARK(BM_TLVariant_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonDocument_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TLVariant_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonDocument_Read)->Unit(benchmark::kMillisecond);

namespace {

// Prints the usual table, then how many times faster TLVariant is than
// QJsonDocument at writing and at reading (from the medians when repeated).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median")
                continue;
            std::string name = run.run_name.function_name;
            m_times[name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        ratio("write", "BM_QJsonDocument_Write", "BM_TLVariant_Write");
        ratio("read", "BM_QJsonDocument_Read", "BM_TLVariant_Read");
    }

private:
    void ratio(const char* what, const std::string& qt, const std::string& tl)
    {
        if (!m_times.count(qt) || !m_times.count(tl) || m_times[tl] <= 0)
            return;
        std::printf("%s: QJsonDocument / TLVariant time = %.2f\n", what, m_times[qt] / m_times[tl]);
    }

    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    std::printf("document: %u bytes\n", document().json.length());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
